/*
 * Turns mouse events on the chart's plot box into a marker line, a tooltip and the chart's
 * PointUnderMouse signal. The event filter sends moves to MouseAt and leaving or hiding to
 * MouseLeft; MouseAt asks the chart's zoom which table rows are drawn at the column, and TextAt
 * formats them. The line's visibility doubles as the state "the mouse is over the chart", on which
 * MouseColumn and SamplesChanged rely. ChartSampleAt holds the column arithmetic for pictures with
 * one sample per column and serves the zoom code too.
 */
#include "app/chart/chart_readout.h"

#include "app/chart/chart_zoom.h"
#include "app/chart/chart.h"
#include "app/chart/chart_axis.h"
#include "app/chart/paint_box.h"
#include "app/chart/screen_format.h"
#include "db/cl_fbData.h"
#include "db/datetime.h"

#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPalette>
#include <QToolTip>

int ChartSampleAt(int x, int boxWidth, int imageWidth, int n)
{
    if (n <= 0 || boxWidth <= 0 || imageWidth <= 0 || x < 0 || x >= boxWidth)
        return -1;
    const qint64 from = qint64(x) * imageWidth / boxWidth;
    // In a picture wider than the box, one box column covers several picture columns, with to
    // exclusive: box 400, picture 1000, x = 1 gives columns 2 to 4, hence sample 1. Otherwise just
    // one picture column is looked at.
    const qint64 to = boxWidth < imageWidth ? qint64(x + 1) * imageWidth / boxWidth : from + 1;
    // The picture's column 0 holds no sample.
    const qint64 first = qMax<qint64>(from, 1);
    if (first >= to || first > n)
        return -1;
    return int(first - 1);
}

namespace {

QString TimeText(TDateTime value)
{
    return QLocale().toString(dt::ToQDateTime(value).time(), QStringLiteral("HH:mm:ss"));
}

} // namespace

TChartReadout::TChartReadout(TChart &chart) : QObject(&chart), FChart(chart)
{
    QWidget *box = FChart.Plot();
    // Without tracking, Qt reports moves only while a button is held.
    box->setMouseTracking(true);
    box->installEventFilter(this);

    FLine = new QWidget(box);
    FLine->setObjectName(QStringLiteral("ChartReadoutLine"));
    // Mouse events over the line must reach the box beneath, whose filter follows them.
    FLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    FLine->setAutoFillBackground(true);
    QPalette palette = FLine->palette();
    palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    FLine->setPalette(palette);
    FLine->hide();

    // The zones before any profile was read: those of a profile without
    // values (HRmax 226); nothing to read for them.
    FZones = std::make_unique<TfbData>();
    FZones->GetPulsZoneRange(0);
}

// Defined here, where TfbData is complete, because the unique_ptr has to delete it.
TChartReadout::~TChartReadout() = default;

void TChartReadout::SetZones(const TfbData &zones) { FZones = std::make_unique<TfbData>(zones); }

QString TChartReadout::TextAt(int x) const
{
    const TRecordTable &hr = FChart.HeartRates();
    const TRecordTable &gps = FChart.Gps();
    // The chart's samples, of the whole event or of the span zoomed into.
    const int hrIndex = FChart.Zoom().RowAt(x, TSamples::HeartRate);
    const int gpsIndex = FChart.Zoom().RowAt(x, TSamples::Gps);

    QStringList lines;
    if (hrIndex >= 0) {
        const qint32 puls = hr.IntegerAt(hr.FieldIndex(QStringLiteral("puls")), hrIndex);
        lines << TimeText(hr.FloatAt(hr.FieldIndex(QStringLiteral("datum")), hrIndex));
        lines << QStringLiteral("%1 bpm (%2)").arg(puls).arg(TfbData::GetPulsZonenInfo(FZones->GetPulsZone(puls)));
    }
    if (gpsIndex >= 0) {
        // The track supplies the time only when no heart rate did, so the tooltip names one time.
        if (hrIndex < 0)
            lines << TimeText(gps.FloatAt(gps.FieldIndex(QStringLiteral("datum")), gpsIndex));
        lines << FormatFixed1(gps.FloatAt(gps.FieldIndex(QStringLiteral("altitude")), gpsIndex)) +
                     QStringLiteral(" m");
    }
    return lines.join(QLatin1Char('\n'));
}

void TChartReadout::SamplesChanged()
{
    if (FLine->isVisible())
        MouseAt(FMouse, FGlobalMouse);
    else
        QToolTip::hideText();
}

void TChartReadout::MouseAt(const QPoint &position, const QPoint &globalPosition)
{
    QWidget *chart = FChart.Plot();
    FMouse = position;
    FGlobalMouse = globalPosition;
    FLine->setGeometry(position.x(), 0, 1, chart->height());
    // Shown before the signal goes out, so that receivers asking MouseColumn already get this
    // column.
    FLine->show();
    const QString text = TextAt(position.x());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPosition + QPoint(12, 16), text, chart);
    FChart.Axis()->update();
    emit FChart.PointUnderMouse(position.x(), FChart.Zoom().RowAt(position.x(), TSamples::HeartRate),
                                FChart.Zoom().RowAt(position.x(), TSamples::Gps));
}

void TChartReadout::MouseLeft()
{
    // A leave followed by a hide finds the line hidden already, so the -1 signal goes out once.
    const bool shown = FLine->isVisible();
    FLine->hide();
    QToolTip::hideText();
    if (shown) {
        FChart.Axis()->update();
        emit FChart.PointUnderMouse(-1, -1, -1);
    }
}

bool TChartReadout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FChart.Plot()) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            MouseAt(mouse->position().toPoint(), mouse->globalPosition().toPoint());
            break;
        }
        case QEvent::Leave:
        case QEvent::Hide:
            MouseLeft();
            break;
        case QEvent::Resize:
            // MouseAt sets the height only on a move; a resize under a resting mouse needs this.
            FLine->resize(1, FChart.Plot()->height());
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
