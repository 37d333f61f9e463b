/*
 * Draws period figures as stacked bars beside an hour axis and maps mouse positions back to bars.
 * SetPeriods stores the figures with the longest bar's seconds, the common scale of bars and axis,
 * and then sets the scroll range. BarRect computes a bar's place afresh from that scale, the
 * widget's size and the scroll bar's value; painting, hit test and tooltip take their geometry
 * from it and so agree. Scrolling therefore needs no more than a repaint.
 */
#include "windows/overview_chart.h"

#include "db/cl_fbData.h"
#include "db/datetime.h"
#include "ui/look.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {

constexpr int Slot = 26;       // pixels per period
constexpr int BarWidth = 18;
constexpr int AxisWidth = 52;  // the hours' labels left of the bars
constexpr int LabelHeight = 18; // the periods' labels below them
constexpr int TopMargin = 10;
constexpr int RightMargin = 30; // room for the newest period's label

const QColor NoSamplesColor(128, 128, 128);

// A step of the hour axis that gives at most about five lines.
double HourStep(double maxHours)
{
    // The steps ascend, so the first that fits is the finest: for 12 hours, 12 / 2 = 6 is too
    // many, 12 / 5 = 2.4 fits, and the lines stand at 0, 5 and 10.
    for (const double step : {0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0, 1000.0})
        if (maxHours / step <= 5.0)
            return step;
    return std::pow(10.0, std::ceil(std::log10(maxHours / 5.0)));
}

} // namespace

TOverviewChart::TOverviewChart(QWidget *parent) : QWidget(parent), FScroll(new QScrollBar(Qt::Horizontal, this))
{
    setMouseTracking(true);
    // Qt no longer clears the background with this set, so paintEvent must fill the whole widget
    // before it can return early.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(FScroll, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    UpdateScrollRange(true);
}

QSize TOverviewChart::sizeHint() const { return {720, 240}; }
QSize TOverviewChart::minimumSizeHint() const { return {AxisWidth + 4 * Slot, 160}; }

// Taking the larger value keeps the stacked zones within the bar: 3600 seconds with 3700 in zones
// gives 3700 and no grey part.
qint64 TOverviewChart::BarSeconds(const TPeriodFigures &p) { return std::max(p.Seconds, p.ZoneTotal()); }

void TOverviewChart::SetPeriods(const std::vector<TPeriodFigures> &periods)
{
    FPeriods = periods;
    FMaxSeconds = 0;
    for (const TPeriodFigures &p : FPeriods)
        FMaxSeconds = std::max(FMaxSeconds, BarSeconds(p));
    UpdateScrollRange(true);
    // Needed besides the scroll bar's signal, which comes only when its value changes.
    update();
}

QRect TOverviewChart::PlotRect() const
{
    // The scroll bar's height is reserved even while it is hidden, so the plot doesn't jump when
    // it appears. In a very low widget the height can fall to zero or below, which paintEvent
    // checks.
    const int bottom = height() - FScroll->sizeHint().height() - LabelHeight;
    return QRect(QPoint(AxisWidth, TopMargin), QPoint(width() - 1, bottom));
}

void TOverviewChart::UpdateScrollRange(bool toNewest)
{
    const int scrollHeight = FScroll->sizeHint().height();
    FScroll->setGeometry(AxisWidth, height() - scrollHeight, std::max(0, width() - AxisWidth), scrollHeight);
    // Must be read before setRange, which changes the maximum and may clamp the value. A view that
    // stood at the newest period then stays there through a resize.
    const bool atEnd = FScroll->value() == FScroll->maximum();
    const int content = int(FPeriods.size()) * Slot + RightMargin;
    const int visible = std::max(1, width() - AxisWidth);
    // With 40 periods the content is 40 * 26 + 30 = 1070 pixels; a widget 720 wide shows 668 of
    // them, so the range is 0 to 402.
    FScroll->setRange(0, std::max(0, content - visible));
    FScroll->setVisible(FScroll->maximum() > 0);
    FScroll->setPageStep(visible);
    FScroll->setSingleStep(Slot);
    if (toNewest || atEnd)
        FScroll->setValue(FScroll->maximum());
}

void TOverviewChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateScrollRange(false);
}

QRect TOverviewChart::BarRect(int bar) const
{
    // The test of FMaxSeconds also guards the division below when no period has any time.
    if (bar < 0 || bar >= Count() || FMaxSeconds <= 0)
        return {};
    const QRect plot = PlotRect();
    // Fewer bars than fit stand at the right, the newest last.
    const int content = Count() * Slot + RightMargin;
    // Three bars take 3 * 26 + 30 = 108 pixels; in a plot 668 wide they move right by 560. The
    // scroll value is 0 then, so the two offsets don't add up.
    const int shift = content < plot.width() ? plot.width() - content : 0;
    const int x = plot.left() + shift + bar * Slot - FScroll->value() + (Slot - BarWidth) / 2;
    const int h = int(std::lround(double(BarSeconds(FPeriods[size_t(bar)])) / double(FMaxSeconds) * plot.height()));
    const QRect rect(x, plot.bottom() - h + 1, BarWidth, std::max(h, 1));
    // A bar partly in sight is returned whole, reaching beyond the plot; paintEvent clips it and
    // BarAt tests the plot first.
    return rect.intersected(plot).isEmpty() ? QRect() : rect;
}

int TOverviewChart::BarAt(const QPoint &point) const
{
    const QRect plot = PlotRect();
    if (!plot.contains(point))
        return -1;
    for (int bar = 0; bar < Count(); ++bar) {
        // Only the column counts, not the height, so a short bar is also hit in the space above
        // it. The gaps between bars give -1.
        const QRect r = BarRect(bar);
        if (!r.isEmpty() && point.x() >= r.left() && point.x() <= r.right())
            return bar;
    }
    return -1;
}

QString TOverviewChart::ToolTipText(int bar) const
{
    if (bar < 0 || bar >= Count())
        return {};
    const QStringList headers = {QStringLiteral("Zeitraum"), QStringLiteral("Einheiten"), QStringLiteral("Dauer"),
                                 QStringLiteral("Distanz"),  QStringLiteral("Kalorien"),  QStringLiteral("Pulswerte"),
                                 QStringLiteral("Ø Puls"),   QStringLiteral("max. Puls")};
    // Fields() is paired with the headers by index, so it must give at least these eight figures
    // in this order.
    const TPeriodFigures &p = FPeriods[size_t(bar)];
    const QStringList fields = p.Fields();
    QStringList lines;
    for (int i = 0; i < headers.size(); ++i)
        lines << headers[i] + QStringLiteral(": ") + fields[i];
    // Zone text and duration go into one arg() call, so a place marker inside the zone text would
    // not be replaced.
    for (int zone = 0; zone < 6; ++zone)
        lines << QStringLiteral("Zone %1 (%2): %3")
                     .arg(zone)
                     .arg(TfbData::GetPulsZonenInfo(zone), dt::FormatDuration(p.ZoneSeconds[size_t(zone)]));
    lines << QStringLiteral("ohne Pulswerte: ") + dt::FormatDuration(std::max<qint64>(0, p.Seconds - p.ZoneTotal()));
    return lines.join(QLatin1Char('\n'));
}

bool TOverviewChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int bar = BarAt(help->pos());
        // Given the bar's rectangle, QToolTip hides the text once the mouse leaves it.
        if (bar >= 0)
            QToolTip::showText(help->globalPos(), ToolTipText(bar), this, BarRect(bar));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TOverviewChart::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int bar = BarAt(event->position().toPoint());
    if (bar >= 0)
        emit BarActivated(bar);
    else
        QWidget::mouseDoubleClickEvent(event);
}

void TOverviewChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRect plot = PlotRect();
    if (plot.height() <= 0 || Count() == 0)
        return;
    painter.setPen(palette().text().color());
    const QFontMetrics metrics = painter.fontMetrics();

    // The hour axis and its lines.
    const double maxHours = std::max(1.0, double(FMaxSeconds) / 3600.0);
    const double step = HourStep(maxHours);
    // The axis must use the same maximum as BarRect; maxHours, at least 1, only picks the step.
    // With 1800 seconds the step is 0.25 and the top 0.5, giving lines at 0, 0.25 and 0.5.
    const double top = FMaxSeconds > 0 ? double(FMaxSeconds) / 3600.0 : maxHours;
    for (double h = 0; h <= top + 1e-9; h += step) {
        const int y = plot.bottom() - int(std::lround(h / top * plot.height()));
        painter.setPen(QColor(220, 220, 220));
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(palette().text().color());
        const QString label = QLocale().toString(h, 'g', 4);
        painter.drawText(QRect(0, y - metrics.height() / 2, AxisWidth - 6, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    painter.save();
    // The origin moves to the label's centre before the turn, so the text rectangle can be laid
    // around it; restore() undoes both for the bars.
    painter.translate(12, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-plot.height() / 2, -10, plot.height(), 14), Qt::AlignCenter, QStringLiteral("Stunden"));
    painter.restore();
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());

    // The bars, clipped to the plot; the labels below, as many as fit.
    const int labelEvery = std::max(1, (metrics.horizontalAdvance(QStringLiteral("0000-W00")) + 6 + Slot - 1) / Slot);
    // Clips at the sides only: a half-scrolled bar stays off the axis, while the labels below the
    // plot can still be drawn.
    painter.setClipRect(QRect(plot.left(), 0, plot.width(), height()));
    for (int bar = 0; bar < Count(); ++bar) {
        const QRect r = BarRect(bar);
        if (r.isEmpty())
            continue;
        const TPeriodFigures &p = FPeriods[size_t(bar)];
        // Derived from the rounded pixel height, so the parts fill the bar exactly: 200 pixels for
        // 4000 seconds make 0.05 per second, and 1000 seconds in a zone take 50.
        const double perSecond = double(r.height()) / double(std::max<qint64>(1, BarSeconds(p)));
        double y = r.bottom() + 1;
        // Each call puts its part on top of the last by moving y up, so the order of the calls is
        // the order of the colours.
        const auto stack = [&](qint64 seconds, const QColor &color) {
            if (seconds <= 0)
                return;
            const double next = y - double(seconds) * perSecond;
            const QRectF part(r.left(), next, r.width(), y - next);
            painter.fillRect(part, color);
            painter.setPen(color.darker(130));
            painter.drawLine(QPointF(r.left(), next), QPointF(r.right() + 1, next));
            y = next;
        };
        for (int zone = 0; zone < 6; ++zone)
            stack(p.ZoneSeconds[size_t(zone)], ToQColor(TfbData::GetPulsZoneColor(zone)));
        // Zones and this remainder together make BarSeconds, which is why the stack ends at the
        // bar's top.
        stack(std::max<qint64>(0, p.Seconds - p.ZoneTotal()), NoSamplesColor);
        // Counted back from the newest bar, so that one has its label at any spacing: with 10 bars
        // and every third labelled, bars 9, 6, 3 and 0.
        if ((Count() - 1 - bar) % labelEvery == 0) {
            painter.setPen(palette().text().color());
            const int centre = r.center().x();
            const int w = labelEvery * Slot;
            painter.drawText(QRect(centre - w / 2, plot.bottom() + 2, w, LabelHeight - 2),
                             Qt::AlignHCenter | Qt::AlignTop, p.Period);
        }
    }
}
