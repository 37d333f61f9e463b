/*
 * Paints the elapsed time under the chart. Elapsed asks the zoom which row is drawn at each pixel
 * column and turns the rows' times into seconds since the first one shown; TimeAxisTicks picks a
 * step and places the ticks; paintEvent draws them and the time under the mouse. Nothing is kept
 * between paints, so after a change of zoom or samples a repaint is enough.
 */
#include "app/chart/chart_axis.h"

#include "app/chart/chart.h"
#include "app/chart/chart_readout.h"
#include "app/chart/chart_zoom.h"
#include "app/chart/paint_box.h"
#include "db/datetime.h"
#include "export/export_formats.h"
#include "ui/look.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>

namespace {

constexpr int TickLength = 3;
constexpr int TickSpacing = 100;

} // namespace

qint64 TimeAxisStep(qint64 seconds, int pixels)
{
    static constexpr std::array<qint64, 10> Steps{10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};
    static constexpr std::array<qint64, 6> Hours{2, 3, 6, 12, 24, 48};
    // With nothing to measure the smallest step is returned, so callers can divide by the result.
    if (seconds <= 0 || pixels <= 0)
        return Steps.front();
    // Ticks a step apart lie step * pixels / seconds pixels apart.
    const auto wide = [&](qint64 step) { return step * qint64(pixels) >= qint64(TickSpacing) * seconds; };
    // The first step that is wide enough wins, so both lists must stay ascending. For 3600 s
    // across 900 pixels a step needs at least 400 s, which gives 600 s and ticks 150 pixels apart.
    for (const qint64 step : Steps)
        if (wide(step))
            return step;
    for (const qint64 hours : Hours)
        if (wide(hours * 3600))
            return hours * 3600;
    // Days: as many as it takes.
    const qint64 perTick = (qint64(TickSpacing) * seconds + pixels - 1) / pixels;
    // Both divisions round up, so the ticks keep their distance: 20 days across 900 pixels need
    // 192000 s per tick, which becomes 3 days.
    return (perTick + 86399) / 86400 * 86400;
}

// 5025 s give "1:23" with hours, the seconds dropped, and "83:45" without.
QString ElapsedText(qint64 seconds, bool hours)
{
    if (hours)
        return QStringLiteral("%1:%2").arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::vector<TAxisTick> TimeAxisTicks(const std::vector<qint64> &elapsed)
{
    std::vector<TAxisTick> ticks;
    int first = -1;
    int last = -1;
    qint64 total = 0;
    for (int x = 0; x < int(elapsed.size()); ++x) {
        if (elapsed[size_t(x)] < 0)
            continue;
        if (first < 0)
            first = x;
        last = x;
        // The largest value rather than the last one, as the times needn't rise from column to
        // column.
        total = qMax(total, elapsed[size_t(x)]);
    }
    if (first < 0)
        return ticks;
    // A single column with a sample has no width; it counts as one pixel.
    const qint64 step = TimeAxisStep(total, qMax(last - first, 1));
    const bool hours = total >= 3600;
    qint64 next = 0;
    for (int x = first; x <= last; ++x) {
        const qint64 e = elapsed[size_t(x)];
        // Also passes over the columns without a sample, since -1 is below any value next can
        // take.
        if (e < next)
            continue;
        // A gap in the samples may pass several ticks: the last one names it.
        const qint64 at = e / step * step;
        // With a step of 60 s and a jump from 50 to 200 s, one tick labelled 3:00 is set at this
        // column, and the next is due at 240 s.
        ticks.push_back({x, at, ElapsedText(at, hours)});
        next = at + step;
    }
    return ticks;
}

TChartAxis::TChartAxis(TChart &chart) : QWidget(&chart), FChart(chart)
{
    setObjectName(QStringLiteral("ChartAxis"));
    setFont(TahomaPixels(11));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Comes after setFont, because the height is worked out from the widget's font.
    setFixedHeight(sizeHint().height());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TChartAxis::sizeHint() const { return QSize(100, TickLength + QFontMetrics(font()).height() + 1); }

std::vector<qint64> TChartAxis::Elapsed() const
{
    const int width = FChart.Plot()->width();
    std::vector<qint64> elapsed(size_t(qMax(width, 0)), -1);
    const bool gps = FChart.HeartRates().RecordCount() == 0 || !FChart.HeartRates().Active();
    const TRecordTable &table = gps ? FChart.Gps() : FChart.HeartRates();
    if (!table.Active() || table.RecordCount() == 0)
        return elapsed;
    const int column = table.FieldIndex(QStringLiteral("utcDate"));
    if (column < 0)
        return elapsed;
    const std::vector<double> &utc = table.FloatColumn(column);
    const TSamples curve = gps ? TSamples::Gps : TSamples::HeartRate;
    bool started = false;
    qint64 start = 0;
    for (int x = 0; x < width; ++x) {
        // The row belongs to the curve asked for, so curve and table must be chosen together;
        // otherwise it would index the wrong times.
        const int row = FChart.Zoom().RowAt(x, curve);
        if (row < 0)
            continue;
        const qint64 second = dt::ToUnixSeconds(utc[size_t(row)]);
        if (!started) {
            started = true;
            start = second;
        }
        // A time before the first one shown counts as 0, so that negative values keep meaning "no
        // sample".
        elapsed[size_t(x)] = qMax<qint64>(second - start, 0);
    }
    return elapsed;
}

void TChartAxis::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The widget is declared opaque, so Qt doesn't clear it first: the whole band has to be filled
    // here.
    painter.fillRect(rect(), palette().window());
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QColor ink = palette().windowText().color();
    painter.setPen(ink);

    const std::vector<qint64> elapsed = Elapsed();
    const std::vector<TAxisTick> ticks = TimeAxisTicks(elapsed);

    // The time under the mouse while the readout shows; the labels it
    // would cover make room for it.
    QRect mark;
    QString markText;
    const int x = FChart.Readout().MouseColumn();
    if (x >= 0 && x < int(elapsed.size()) && elapsed[size_t(x)] >= 0) {
        // The same limit of one hour as for the tick labels, but with the seconds kept: 5025 s
        // read "1:23:45".
        const bool hours = std::any_of(elapsed.begin(), elapsed.end(), [](qint64 e) { return e >= 3600; });
        const qint64 e = elapsed[size_t(x)];
        markText = hours ? ElapsedText(e, true) + QStringLiteral(":%1").arg(e % 60, 2, 10, QLatin1Char('0'))
                         : ElapsedText(e, false);
        const int w = metrics.horizontalAdvance(markText) + 6;
        // Centred on the mouse and held inside the band; the inner qMax keeps the upper bound from
        // falling below 0 when the text is wider than the widget.
        mark = QRect(qBound(0, x - w / 2, qMax(0, width() - w)), 0, w, height());
    }

    // The leftmost pixel where the next label may start, 6 pixels beyond the last one drawn. A
    // label left out doesn't move it, and its tick line is drawn all the same.
    int free = 0;
    for (const TAxisTick &tick : ticks) {
        painter.drawLine(tick.X, 0, tick.X, TickLength - 1);
        const int w = metrics.horizontalAdvance(tick.Label);
        const int left = qBound(0, tick.X - w / 2, qMax(0, width() - w));
        const QRect box(left, TickLength, w, metrics.height());
        // A label that would touch the one before it is left out.
        if (left < free || (!mark.isNull() && box.adjusted(-3, 0, 3, 0).intersects(mark)))
            continue;
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, tick.Label);
        free = left + w + 6;
    }
    // Drawn last and over the full height, so that it also covers the tick lines beneath it.
    if (!mark.isNull()) {
        painter.fillRect(mark, QColor(0x80, 0x80, 0x80));
        painter.setPen(Qt::white);
        painter.drawText(mark.adjusted(0, TickLength, 0, 0), Qt::AlignHCenter | Qt::AlignTop, markText);
    }
}
