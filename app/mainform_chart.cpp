// The selected event's samples and the chart: the heart-rate and GPS loaders
// draw their curves once per load into the hidden images; a paint only
// scales them onto the paint box and draws the zone lines and the grid.

#include "app/mainform.h"

#include "app/chart_readout.h"
#include "app/chart_zoom.h"
#include "ui/handler_runner.h"
#include "ui/hourglass.h"
#include "ui/scope_exit.h"
#include "app/labeled_edit.h"
#include "app/paint_box.h"
#include "app/screen_format.h"
#include "app/stretch_and.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/datetime.h"
#include "db/event_span.h"
#include "db/event_catalog.h"
#include "export/export_formats.h"
#include "ui/look.h"

#include <QCheckBox>
#include <QMetaObject>
#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Points far outside the bitmap are clipped anyway; keep them in a range the
// painter handles exactly.
constexpr double CoordinateLimit = 1.0e6;

int ClampCoordinate(double value)
{
    if (!(value > -CoordinateLimit))
        return int(-CoordinateLimit);
    if (value > CoordinateLimit)
        return int(CoordinateLimit);
    return int(value);
}


// The next point of a curve drawn into a hidden image: the first one after
// PrepareImage (Tag 1) only places the pen.
void CurveTo(THiddenImage &image, int x, int y)
{
    if (image.Tag == 1) {
        image.Tag = 0;
        image.MoveTo(x, y);
    } else {
        image.LineTo(x, y);
    }
}

QRgb ToQRgb(TColor color) { return ToQColor(color).rgb(); }

QPen ChartPen(const QColor &color, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(color);
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setStyle(style);
    return pen;
}

// Text with its top-left corner at (x, y) on an opaque white box, in black.
void TextOut(QPainter &canvas, int x, int y, const QString &text)
{
    const QFontMetrics metrics(canvas.font());
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    const QPen pen = canvas.pen();
    canvas.fillRect(box, Qt::white);
    canvas.setPen(Qt::black);
    canvas.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    canvas.setPen(pen);
}

} // namespace

TTimeWindow TMainForm::EventWindow() const
{
    return EventTimeWindow(ADS1, ADS1.Active() && ADS1.RecordCount() > 0 ? ADS1.RecNo() : -1);
}

void TMainForm::EnableExports(TSamples samples)
{
    const TSampleCounts counts{ADS2.Active() ? ADS2.RecordCount() : 0, ADS3.Active() ? ADS3.RecordCount() : 0};
    for (const auto &[button, name] : {std::pair{Button5, "tcx"}, std::pair{Button3, "gpx"}, std::pair{Button7, "html"},
                                       std::pair{Button8, "fit"}}) {
        const TExportFormat &format = *FindExportFormat(name);
        if (format.Needs == samples)
            button->setEnabled(CanExport(format, counts));
    }
}

void TMainForm::PrepareImage(THiddenImage &image, const TCurvePlace &place) const
{
    image.Tag = 1;
    image.Clear();
    // On a screen with more device pixels than pixels the picture has as
    // many as the chart shows, so that the curves are drawn at the screen's
    // resolution; the drawing still works in the chart's pixels.
    image.NewPicture(qMax(place.Width, 1), ChartHeight, PB_Puls->devicePixelRatioF());
    image.Reserve(size_t(qMax(place.Count, 0)));
}

void TMainForm::DrawPulsCurve(THiddenImage &image, const TSpanRows &rows, const TCurvePlace &place,
                              TfbData &zones) const
{
    PrepareImage(image, place);
    TColor penColor = clBlack;
    image.SetPenColor(ToQRgb(penColor));
    if (rows.IsEmpty())
        return;
    const std::vector<qint32> &puls = ADS2.IntegerColumn(ADS2.FieldByName(QStringLiteral("puls")).Index());
    int i = 0;
    rows.ForEach([&](int row) {
        const qint32 p = puls[size_t(row)];
        const TColor color = TfbData::GetPulsZoneColor(zones.GetPulsZone(p));
        if (color != penColor) {
            penColor = color;
            image.SetPenColor(ToQRgb(penColor));
        }
        CurveTo(image, place.X(i++), ClampCoordinate(double(ChartHeight) - double(p) + 50.0));
    });
}

void TMainForm::DrawAltiCurve(THiddenImage &image, const TSpanRows &rows, const TCurvePlace &place,
                              double altMax) const
{
    PrepareImage(image, place);
    // Without a positive highest altitude there is no scale: no curve.
    if (!(altMax > 0) || rows.IsEmpty())
        return;
    image.SetPenColor(ToQRgb(clBlack));
    const double scale = double(ChartHeight - 30) / altMax;
    const std::vector<double> &altitude = ADS3.FloatColumn(ADS3.FieldByName(QStringLiteral("altitude")).Index());
    int i = 0;
    rows.ForEach([&](int row) {
        const double offset = std::trunc((altitude[size_t(row)] - 30.0) * scale);
        CurveTo(image, place.X(i++), ClampCoordinate(double(ChartHeight) - offset));
    });
}

void TMainForm::RepaintChart() { PB_Puls->repaint(); }

void TMainForm::StartEventLoad()
{
    // The last click wins: a load under way stops, its result is dropped.
    CancelEventLoad();
    // Until the new event shows, nothing exports the previous one.
    for (QPushButton *button : {Button5, Button3, Button6, Button7, Button8})
        button->setEnabled(false);
    if (!FLoadHourglass)
        FLoadHourglass = std::make_unique<THourglass>(*this, [this] { FLoader.Cancel(); });
    FLoader.Start([name = DBName, generation = FDbGeneration, window = EventWindow()](TEventLoader &loader,
                                                                                     quint64 job) {
        loader.Load(job, name, generation, window);
    });
    LoadStarted();
}

void TMainForm::CancelEventLoad()
{
    if (!FLoadHourglass)
        return;
    // A result still on its way belongs to no load any more.
    FLoader.Drop();
}

void TMainForm::EndEventLoad()
{
    if (!FLoadHourglass)
        return;
    FLoadHourglass.reset();
    ChartReadout->SamplesChanged();
    FollowReadEnded();
    emit LoadFinished();
}

void TMainForm::EventLoaded(const TEventSamplesPtr &samples)
{
    // The readout follows the event, also when showing it fails.
    TScopeExit end([this] { EndEventLoad(); });
    ADS2 = std::move(samples->HeartRate);
    ADS3 = std::move(samples->Gps);
    // The loader's connection stays the loader's: whatever the zones still
    // read, they read through the window's.
    samples->Pulse.SetDataBase(DB);
    ShowPulsdaten(samples->Pulse);
    ShowGPSTrack(samples->Track);
    // Painted with the boxes that changed, in one go.
    PB_Puls->update();
}

void TMainForm::EventLoadFailed(const QString &message)
{
    TScopeExit end([this] { EndEventLoad(); });
    // Nothing of the samples read stays: an event half read isn't shown.
    ChartZoom->Forget();
    TfbData::DefineFields(ADS2);
    TGpsTrack::DefineFields(ADS3);
    // Only Escape's cancel is reported; a load stopped for another click
    // never gets here.
    THandlerRunner::Show(message);
}

void TMainForm::ShowPulsdaten(TfbData &reader)
{
    // A new load shows the event whole.
    ChartZoom->Forget();
    ADS2.First();

    DrawPulsCurve(PD_Img, TSpanRows(0, ADS2.RecordCount()), TCurvePlace::Of(reader.Data().anzahl, width(), false),
                  reader);
    ADS2.First();
    ChartZoom->Loaded(reader);

    LabeledEdit4->ShowText(QString::number(reader.Data().puls_min));
    LabeledEdit13->ShowText(QString::number(reader.Data().puls_max));
    LabeledEdit14->ShowText(QString::number(reader.Data().puls_avg));
    EnableExports(TSamples::HeartRate);
}

void TMainForm::ShowGPSTrack(const TGpsTrackData &track)
{
    ChartZoom->Forget();

    // The reader's start value stands for "no value" and shows as 0.
    GpsTrackData = track;
    if (GpsTrackData.speed_min > 9000)
        GpsTrackData.speed_min = 0;
    if (GpsTrackData.alt_min > 9000)
        GpsTrackData.alt_min = 0;

    // A sum that overflowed leaves its box empty, unit and all.
    const auto metres = [](double value) {
        const QString figure = FormatFixed1(value);
        return figure.isEmpty() ? figure : figure + QStringLiteral(" m");
    };
    LabeledEdit15->ShowText(FormatFixed1(GpsTrackData.speed_min));
    LabeledEdit16->ShowText(FormatFixed1(GpsTrackData.speed_max));
    LabeledEdit17->ShowText(FormatFixed1(GpsTrackData.speed_avg));
    LabeledEdit18->ShowText(metres(GpsTrackData.alt_min));
    LabeledEdit19->ShowText(metres(GpsTrackData.alt_max));
    LabeledEdit20->ShowText(metres(GpsTrackData.alt_max - GpsTrackData.alt_min));
    LabeledEdit21->ShowText(metres(GpsTrackData.alt_hmp));
    LabeledEdit22->ShowText(metres(GpsTrackData.alt_hmm));

    ADS3.First();
    DrawAltiCurve(PG_Img, TSpanRows(0, ADS3.RecordCount()), TCurvePlace::Of(GpsTrackData.anzahl, width(), false),
                  GpsTrackData.alt_max);
    ADS3.First();

    EnableExports(TSamples::Gps);
    Button6->setEnabled(Button3->isEnabled());
    CheckBox1->setChecked(TcxWithGpsByDefault(GpsTrackData));
    CheckBox1->setEnabled(Button3->isEnabled());
}

void TMainForm::PB_PulsPaint(QPainter &Canvas)
{
    if (!PB_Puls->isVisible())
        return;
    if (CheckBox1->isChecked())
        PaintBoth(Canvas);
    else
        PaintOne(Canvas);
}

void TMainForm::PaintOne(QPainter &Canvas)
{
    const QRect box = PB_Puls->rect();
    const QImage &scaled = ChartZoom->Picture(TSamples::HeartRate).ScaledTo(box.size());
    if (scaled.isNull())
        Canvas.fillRect(box, Qt::white);
    else
        Canvas.drawImage(0, 0, scaled);
    PaintPulsLine(Canvas);
}

void TMainForm::PaintBoth(QPainter &Canvas)
{
    const QSize size = PB_Puls->size();
    // The span's pictures while the chart is zoomed.
    const THiddenImage &pulsePicture = ChartZoom->Picture(TSamples::HeartRate);
    const THiddenImage &altitudePicture = ChartZoom->Picture(TSamples::Gps);
    if (altitudePicture.IsEmpty() && !pulsePicture.IsEmpty()) {
        Canvas.drawImage(0, 0, pulsePicture.ScaledTo(size));
        PaintPulsLine(Canvas);
        PaintAltiLine(Canvas);
        return;
    }
    // The canvas of the last paint takes the pixels when it has their size.
    const auto canvasOf = [this](const QSize &device, qreal ratio) {
        if (FChartCanvas.size() != device || FChartCanvas.format() != QImage::Format_RGB32 ||
            !FChartCanvas.isDetached())
            FChartCanvas = QImage(device, QImage::Format_RGB32);
        FChartCanvas.setDevicePixelRatio(ratio);
    };
    if (!pulsePicture.IsEmpty()) {
        const QImage &scaled = pulsePicture.ScaledTo(size);
        canvasOf(scaled.size(), scaled.devicePixelRatio());
        std::memcpy(FChartCanvas.bits(), scaled.constBits(), size_t(scaled.sizeInBytes()));
    } else {
        const qreal ratio = PB_Puls->devicePixelRatioF();
        canvasOf(size * ratio, ratio);
        FChartCanvas.fill(Qt::white);
    }
    // The altitude curve in one bit per pixel: its dark pixels black out
    // the pulse picture, its white ground leaves it.
    if (!altitudePicture.IsEmpty())
        AndDarkPixels(FChartCanvas, altitudePicture.ScaledTo(size));
    Canvas.drawImage(0, 0, FChartCanvas);
    PaintPulsLine(Canvas);
    PaintAltiLine(Canvas);
}

void TMainForm::PaintPulsLine(QPainter &Canvas)
{
    Canvas.setPen(ChartPen(QColor(0xC0, 0xC0, 0xC0), Qt::DotLine));
    Canvas.setFont(PB_Puls->font());
    const int boxWidth = PB_Puls->width();

    for (size_t i = 0; i < ZoneLineZones.size(); ++i) {
        const int zone = ZoneLineZones[i];
        const int min = FZoneLineMins[i];
        const int y = ClampCoordinate(double(ChartHeight) - double(min) + 50.0);
        if (zone == 4)
            Canvas.setPen(ChartPen(QColor(0xFF, 0x00, 0xFF), Qt::DotLine));
        else if (zone == 5)
            Canvas.setPen(ChartPen(QColor(0xFF, 0x00, 0x00), Qt::DotLine));
        Canvas.drawLine(1, y, boxWidth, y);
        TextOut(Canvas, 1, y - 10, QString::number(min));
    }
}

void TMainForm::PaintAltiLine(QPainter &Canvas)
{
    // Without a positive highest altitude there is no scale and no grid.
    const double altMax = ChartZoom->AltMax();
    if (!(altMax > 0))
        return;
    Canvas.setPen(ChartPen(QColor(0xC0, 0xC0, 0xC0), Qt::DotLine));
    Canvas.setFont(PB_Puls->font());
    const QFontMetrics metrics(Canvas.font());
    const int boxWidth = PB_Puls->width();

    // No recording reaches 100 km: the grid stops at 1000 lines, so that a
    // corrupt altitude can't stall every paint with billions of lines.
    constexpr qint64 MaxGridLines = 1000;
    const qint64 count = qint64(std::min((altMax + 20.0) / 100.0, double(MaxGridLines)));
    for (qint64 i = 1; i <= count; ++i) {
        const double offset = std::trunc(double(ChartHeight - 30) / altMax * double(i * 100 - 30));
        const int y = ClampCoordinate(double(ChartHeight) - offset);
        Canvas.drawLine(1, y, boxWidth, y);
        const QString label = QString::number(i) + QStringLiteral("00m");
        TextOut(Canvas, boxWidth - metrics.horizontalAdvance(label) - 4, y - 14, label);
    }
}

void TMainForm::CheckBox1Click() { RepaintChart(); }
