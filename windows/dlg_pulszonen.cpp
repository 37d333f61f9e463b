#include "windows/dlg_pulszonen.h"

#include "db/cl_fbData.h"
#include "db/event_span.h"
#include "db/record_table.h"
#include "db/time_in_zone.h"
#include "export/training_load.h"
#include "ui/look.h"

#include "ui_dlg_pulszonen.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

TDlgPulszonen *DlgPulszonen = nullptr;

namespace {

// A rectangle given by two corners, as the outline and fill cover it: the
// right and bottom edges stay outside.
void Rectangle(QPainter &canvas, int x1, int y1, int x2, int y2)
{
    const int left = qMin(x1, x2);
    const int right = qMax(x1, x2);
    const int top = qMin(y1, y2);
    const int bottom = qMax(y1, y2);
    if (right - left < 1 || bottom - top < 1)
        return;
    canvas.drawRect(left, top, right - left - 1, bottom - top - 1);
}

// Distance of the times in zone from the picture's right edge.
constexpr int TimeMargin = 8;

} // namespace

TDlgPulszonen::TDlgPulszonen(QWidget *owner) : QDialog(owner), ui(std::make_unique<Ui::TDlgPulszonen>())
{
    ui->setupUi(this);
    Image = ui->Image;
    Load = ui->Load;
    setFont(TahomaPixels(11));
    // A dialog border: fixed size, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(411, 225);
    FitIntoAvailableArea(*this);
}

TDlgPulszonen::~TDlgPulszonen() = default;

void TDlgPulszonen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TDlgPulszonen::FormActivate() { ShowImage(); }

void TDlgPulszonen::ShowImage()
{
    TfbData zones = FProfile != nullptr ? *FProfile : TfbData();
    if (FProfile == nullptr)
        zones.SetDataBase(FDataBase);

    const int W = Image->width();
    const int H = Image->height();
    FPicture = QImage(W, H, QImage::Format_RGB32);
    FPicture.fill(Qt::white);
    FLabels.clear();
    FTimes.clear();
    Load->clear();

    QPainter canvas(&FPicture);
    canvas.setFont(TahomaPixels(11));
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::white);
    Rectangle(canvas, 0, 0, W, H);

    // The picture shows as far as it was drawn, also when reading the
    // profile fails part way.
    const auto Publish = [&] {
        if (canvas.isActive())
            canvas.end();
        Image->setPixmap(QPixmap::fromImage(FPicture));
        Image->repaint();
    };
    try {
        const TbMinMax rest = zones.GetPulsZoneRange(0);
        Q_UNUSED(rest);
    } catch (...) {
        Publish();
        throw;
    }
    QString title = FOwnMaximum ? QStringLiteral("Pulsraten, HRmax = %1 (eigener Wert)").arg(zones.HrMax())
                                : QStringLiteral("Pulsraten, HRmax = ") + QString::number(zones.Data().puls_max);
    if (FRows != nullptr && !FSpan.isEmpty())
        title += QStringLiteral("  ·  ") + FSpan;
    setWindowTitle(title);

    // The selected event's time in each zone, of the samples it loaded or
    // of the part of them shown.
    const bool timed = FSamples != nullptr && FSamples->Active() && FSamples->RecordCount() > 0;
    const TTimeInZone inZone = !timed           ? TTimeInZone()
                               : FRows != nullptr ? SpanTimeInZone(*FSamples, *FRows, zones)
                                                  : TimeInZone(*FSamples, zones);

    const auto PaintRect = [&](int zone) {
        const int y = H / 5;
        const int yd = y / 2;
        const TbMinMax mm = zones.GetPulsZoneRange(zone);
        const QColor color = ToQColor(TfbData::GetPulsZoneColor(zone));
        canvas.setBrush(color);
        Rectangle(canvas, 0, H - (zone - 1) * y, W, H - zone * y);
        const QString label = QStringLiteral("%1 %2 .. %3").arg(TfbData::GetPulsZonenInfo(zone)).arg(mm.min).arg(mm.max);
        FLabels << label;
        // The text on a box of the band's colour, its top-left corner given.
        const QFontMetrics metrics(canvas.font());
        const QRect box(60, H - (zone - 1) * y - yd, metrics.horizontalAdvance(label), metrics.height());
        canvas.fillRect(box, color);
        canvas.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);
        if (timed) {
            // At the band's right end, on the same line as the label.
            const QString time = FormatZoneTime(inZone.Seconds[size_t(zone)]) + QStringLiteral("  ") +
                                 FormatZoneShare(inZone.ShareTenths(zone));
            FTimes << time;
            const int width = metrics.horizontalAdvance(time);
            const QRect right(W - TimeMargin - width, box.top(), width, metrics.height());
            canvas.fillRect(right, color);
            canvas.drawText(right, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, time);
        }
    };
    for (int zone = 1; zone <= 5; ++zone)
        PaintRect(zone);
    Load->setText(timed ? QStringLiteral("Belastung: ") + FormatLoad(EventLoad(inZone.Seconds)) : QString());
    Publish();
}
