#include "app/chart/chart.h"

#include "app/chart/chart_axis.h"
#include "app/chart/chart_readout.h"
#include "app/chart/chart_zoom.h"
#include "app/chart/paint_box.h"
#include "app/chart/stretch_and.h"
#include "db/cl_gpstrack.h"
#include "db/event_span.h"
#include "ui/look.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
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

// Text with its top-left corner at (x, y) on an opaque white box, in black;
// the box.
QRect TextOut(QPainter &canvas, int x, int y, const QString &text)
{
    const QFontMetrics metrics(canvas.font());
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    const QPen pen = canvas.pen();
    canvas.fillRect(box, Qt::white);
    canvas.setPen(Qt::black);
    canvas.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    canvas.setPen(pen);
    return box;
}

} // namespace

TChart::TChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Chart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FPlot = new TPaintBox(this);
    FPlot->setObjectName(QStringLiteral("PB_Puls"));
    FPlot->setFont(TahomaPixels(11));
    // The designed height at least; the chart takes what the window has
    // beyond it (a small screen may take some away, see the window).
    FPlot->setMinimumHeight(DesignHeight);
    FPlot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(FPlot, 1);

    FAxis = new TChartAxis(*this);
    layout->addWidget(FAxis);

    // The line under the chart, in the window's font; empty while the
    // event is shown whole.
    FLine = new QLabel(this);
    FLine->setObjectName(QStringLiteral("SpanLine"));
    FLine->setTextFormat(Qt::PlainText);
    FLine->setIndent(4);
    FLine->setFont(TahomaPixels(11));
    FLine->setFixedHeight(QFontMetrics(FLine->font()).height() + 2);
    layout->addWidget(FLine);

    TfbData::DefineFields(FNoHr);
    TGpsTrack::DefineFields(FNoGps);

    FPlot->OnPaint = [this](QPainter &canvas) {
        if (!FPlot->isVisible())
            return;
        FitPictures();
        if (OnPaint)
            OnPaint(canvas);
        else
            PaintOne(canvas);
    };
    FZoom = new TChartZoom(*this);
    FReadout = new TChartReadout(*this);
}

TChart::~TChart()
{
    // The readout and the zoom watch the box, which QWidget destroys only
    // after this body: they go first, so that no event of the dying box
    // reaches them.
    delete FReadout;
    FReadout = nullptr;
    delete FZoom;
    FZoom = nullptr;
}

QSize TChart::sizeHint() const
{
    return QSize(907, DesignHeight + FAxis->sizeHint().height() + FLine->height());
}

int TChart::ChartHeight() const { return qMax(FPlot->height(), 1); }

double TChart::PulsY(double puls) const
{
    const int h = ChartHeight();
    // 50 bpm at the bottom, 242 at the top: y = H - p + 50 at the designed
    // height.
    if (h == DesignHeight)
        return double(h) - puls + 50.0;
    return double(h) - (puls - 50.0) * double(h) / double(DesignHeight);
}

void TChart::SetSamples(const TRecordTable &hr, const TRecordTable &gps, const TfbData &curveZones, double altMax)
{
    FWholeReleased = false;
    FZoom->Forget();
    FHr = &hr;
    FGps = &gps;
    FCurveZones = curveZones;
    FAltMax = altMax;
    DrawWhole();
    FZoom->Loaded(curveZones);
    FAxis->update();
    FPlot->update();
}

void TChart::ForgetSamples(const TRecordTable &hr, const TRecordTable &gps)
{
    // Pictures let go while zoomed can't come back without their samples.
    FWholeReleased = false;
    FZoom->Forget();
    FHr = &hr;
    FGps = &gps;
    FAxis->update();
}

void TChart::Clear(const TRecordTable &hr, const TRecordTable &gps)
{
    ForgetSamples(hr, gps);
    FCurveZones.reset();
    FAltMax = 0;
    FPulsImage.Clear();
    FAltiImage.Clear();
}

void TChart::SetProfileZones(const TfbData *zones)
{
    if (zones == nullptr) {
        FZoneLineMins.reset();
        FReadout->SetZones(TfbData());
    } else {
        TfbData profile = *zones;
        std::array<int, 3> mins{};
        for (size_t i = 0; i < ZoneLineZones.size(); ++i)
            mins[i] = profile.GetPulsZoneRange(ZoneLineZones[i]).min;
        FZoneLineMins = mins;
        FReadout->SetZones(*zones);
    }
    FPlot->update();
}

void TChart::SetCurveZones(const TfbData &curveZones)
{
    FCurveZones = curveZones;
    FZoom->ZonesChanged(curveZones);
    if (!FWholeReleased && !FZoom->Zoomed())
        DrawWhole();
    RepaintChart();
}

void TChart::DrawWhole()
{
    FDrawnSize = FPlot->size();
    const int width = FPlot->width();
    const int hrCount = FHr->Active() ? FHr->RecordCount() : 0;
    const int gpsCount = FGps->Active() ? FGps->RecordCount() : 0;
    TfbData none;
    DrawPulsCurve(FPulsImage, TSpanRows(0, hrCount), TCurvePlace::Of(hrCount, width, false),
                  FCurveZones ? *FCurveZones : none);
    DrawAltiCurve(FAltiImage, TSpanRows(0, gpsCount), TCurvePlace::Of(gpsCount, width, false), FAltMax);
}

void TChart::FitPictures()
{
    if (FPlot->size() == FDrawnSize)
        return;
    FDrawnSize = FPlot->size();
    if (FZoom->Zoomed())
        FZoom->Resized();
    else if (!FPulsImage.IsEmpty() || !FAltiImage.IsEmpty())
        DrawWhole();
}

void TChart::ReleaseWhole()
{
    if (FWholeReleased)
        return;
    FPulsImage.Clear();
    FAltiImage.Clear();
    FWholeReleased = true;
}

void TChart::RestoreWhole()
{
    if (!FWholeReleased)
        return;
    FWholeReleased = false;
    DrawWhole();
}

void TChart::PrepareImage(THiddenImage &image, const TCurvePlace &place) const
{
    image.Tag = 1;
    image.Clear();
    // On a screen with more device pixels than pixels the picture has as
    // many as the chart shows, so that the curves are drawn at the screen's
    // resolution; the drawing still works in the chart's pixels.
    image.NewPicture(qMax(place.Width, 1), ChartHeight(), FPlot->devicePixelRatioF());
    image.Reserve(size_t(qMax(place.Count, 0)));
}

void TChart::DrawPulsCurve(THiddenImage &image, const TSpanRows &rows, const TCurvePlace &place,
                           TfbData &zones) const
{
    PrepareImage(image, place);
    TColor penColor = clBlack;
    image.SetPenColor(ToQRgb(penColor));
    if (rows.IsEmpty())
        return;
    const std::vector<qint32> &puls = FHr->IntegerColumn(FHr->FieldByName(QStringLiteral("puls")).Index());
    const int h = ChartHeight();
    const bool designed = h == DesignHeight;
    const double scale = double(h) / double(DesignHeight);
    int i = 0;
    rows.ForEach([&](int row) {
        const qint32 p = puls[size_t(row)];
        const TColor color = TfbData::GetPulsZoneColor(zones.GetPulsZone(p));
        if (color != penColor) {
            penColor = color;
            image.SetPenColor(ToQRgb(penColor));
        }
        const double y = designed ? double(h) - double(p) + 50.0 : double(h) - (double(p) - 50.0) * scale;
        CurveTo(image, place.X(i++), ClampCoordinate(y));
    });
}

void TChart::DrawAltiCurve(THiddenImage &image, const TSpanRows &rows, const TCurvePlace &place,
                           double altMax) const
{
    PrepareImage(image, place);
    // Without a positive highest altitude there is no scale: no curve.
    if (!(altMax > 0) || rows.IsEmpty())
        return;
    image.SetPenColor(ToQRgb(clBlack));
    const int h = ChartHeight();
    const double scale = double(h - 30) / altMax;
    const std::vector<double> &altitude = FGps->FloatColumn(FGps->FieldByName(QStringLiteral("altitude")).Index());
    int i = 0;
    rows.ForEach([&](int row) {
        const double offset = std::trunc((altitude[size_t(row)] - 30.0) * scale);
        CurveTo(image, place.X(i++), ClampCoordinate(double(h) - offset));
    });
}

void TChart::RepaintChart()
{
    FPlot->repaint();
    FAxis->update();
}

void TChart::PaintOne(QPainter &Canvas)
{
    const QRect box = FPlot->rect();
    const QImage &scaled = FZoom->Picture(TSamples::HeartRate).ScaledTo(box.size());
    if (scaled.isNull())
        Canvas.fillRect(box, Qt::white);
    else
        Canvas.drawImage(0, 0, scaled);
    PaintPulsLine(Canvas);
}

void TChart::PaintBoth(QPainter &Canvas)
{
    const QSize size = FPlot->size();
    // The span's pictures while the chart is zoomed.
    const THiddenImage &pulsePicture = FZoom->Picture(TSamples::HeartRate);
    const THiddenImage &altitudePicture = FZoom->Picture(TSamples::Gps);
    if (altitudePicture.IsEmpty() && !pulsePicture.IsEmpty()) {
        Canvas.drawImage(0, 0, pulsePicture.ScaledTo(size));
        PaintPulsLine(Canvas);
        PaintAltiLine(Canvas);
        return;
    }
    const TCanvasKey key{&pulsePicture,    pulsePicture.Serial(), &altitudePicture, altitudePicture.Serial(),
                         size, FPlot->devicePixelRatioF()};
    if (!(key == FCanvasKey) || FChartCanvas.isNull()) {
        // The canvas of the last paint takes the pixels when it has their
        // size.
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
            pulsePicture.DropScaled();
        } else {
            const qreal ratio = FPlot->devicePixelRatioF();
            canvasOf(size * ratio, ratio);
            FChartCanvas.fill(Qt::white);
        }
        // The altitude curve in one bit per pixel: its dark pixels black
        // out the pulse picture, its white ground leaves it.
        if (!altitudePicture.IsEmpty()) {
            AndDarkPixels(FChartCanvas, altitudePicture.ScaledTo(size));
            altitudePicture.DropScaled();
        }
        FCanvasKey = key;
    }
    Canvas.drawImage(0, 0, FChartCanvas);
    PaintPulsLine(Canvas);
    PaintAltiLine(Canvas);
}

void TChart::PaintPulsLine(QPainter &Canvas)
{
    // Without a database no zones: no lines.
    if (!FZoneLineMins)
        return;
    Canvas.setPen(ChartPen(QColor(0xC0, 0xC0, 0xC0), Qt::DotLine));
    Canvas.setFont(FPlot->font());
    const int boxWidth = FPlot->width();

    std::vector<QRect> labels;
    for (size_t i = 0; i < ZoneLineZones.size(); ++i) {
        const int zone = ZoneLineZones[i];
        const int min = (*FZoneLineMins)[i];
        const int y = ClampCoordinate(PulsY(min));
        if (zone == 4)
            Canvas.setPen(ChartPen(QColor(0xFF, 0x00, 0xFF), Qt::DotLine));
        else if (zone == 5)
            Canvas.setPen(ChartPen(QColor(0xFF, 0x00, 0x00), Qt::DotLine));
        Canvas.drawLine(1, y, boxWidth, y);
        labels.push_back(TextOut(Canvas, 1, y - 10, QString::number(min)));
    }

    // Taller than designed: a scale of round heart rates beside the zone
    // labels, where it covers none of them.
    if (ChartHeight() <= DesignHeight)
        return;
    const QFontMetrics metrics(Canvas.font());
    for (int bpm = 60; bpm < 242; bpm += 20) {
        const int y = ClampCoordinate(PulsY(bpm));
        const QString text = QString::number(bpm);
        const QRect box(1, y - metrics.height() / 2, metrics.horizontalAdvance(text), metrics.height());
        if (box.top() < 0 || box.bottom() >= ChartHeight())
            continue;
        const bool covers = std::any_of(labels.begin(), labels.end(),
                                        [&](const QRect &label) { return label.adjusted(0, -1, 0, 1).intersects(box); });
        if (covers)
            continue;
        const QPen pen = Canvas.pen();
        Canvas.setPen(QColor(0x80, 0x80, 0x80));
        Canvas.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        Canvas.setPen(pen);
    }
}

void TChart::PaintAltiLine(QPainter &Canvas)
{
    // Without a positive highest altitude there is no scale and no grid.
    const double altMax = FZoom->AltMax();
    if (!(altMax > 0))
        return;
    Canvas.setPen(ChartPen(QColor(0xC0, 0xC0, 0xC0), Qt::DotLine));
    Canvas.setFont(FPlot->font());
    const QFontMetrics metrics(Canvas.font());
    const int boxWidth = FPlot->width();
    const int h = ChartHeight();

    // No recording reaches 100 km: the grid stops at 1000 lines, so that a
    // corrupt altitude can't stall every paint with billions of lines.
    constexpr qint64 MaxGridLines = 1000;
    const qint64 count = qint64(std::min((altMax + 20.0) / 100.0, double(MaxGridLines)));
    for (qint64 i = 1; i <= count; ++i) {
        const double offset = std::trunc(double(h - 30) / altMax * double(i * 100 - 30));
        const int y = ClampCoordinate(double(h) - offset);
        Canvas.drawLine(1, y, boxWidth, y);
        const QString label = QString::number(i) + QStringLiteral("00m");
        TextOut(Canvas, boxWidth - metrics.horizontalAdvance(label) - 4, y - 14, label);
    }
}
