/*
 * Draws a day-by-day load chart and lets the user move through time. The scroll bar's value is the
 * one record of the position: wheel, keys and ShowDay only change that value, the bar's
 * valueChanged asks for a repaint, and FirstShown turns the value into a day index. Painting and
 * hit testing both go through PlotRect, DayWidth and FirstShown, so a change made there keeps
 * picture, tooltips and double-clicks in step. SetLoad replaces the days and refits the bar to
 * their count.
 */
#include "windows/form_chart.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int AxisWidth = 52;   // the scale's labels left of the plot
constexpr int LabelHeight = 18; // the months below it
constexpr int TopMargin = 10;
constexpr int RightMargin = 8;

const QColor BarColor(130, 128, 140);
const QColor FitnessColor(80, 160, 255);
const QColor FatigueColor(235, 100, 200);
const QColor FormColor(255, 205, 60);
const QColor FreshBand(70, 150, 230, 30);
const QColor ProductiveBand(80, 200, 100, 45);
const QColor OverreachingBand(230, 70, 60, 55);

// A step of the scale that gives about five lines.
double ScaleStep(double range)
{
    // A range of 90 gives raw 18 and power 10, so 10 is too small and 20 is returned. The 1e-9
    // keeps log10 away from zero and negative numbers.
    const double raw = range / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power)
            return m * power;
    return 10.0 * power;
}

} // namespace

TFormChart::TFormChart(QWidget *parent) : QWidget(parent), FScroll(new QScrollBar(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("FormChart"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent must fill the whole widget before any
    // early return.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(FScroll, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    UpdateScrollRange(true);
}

QSize TFormChart::sizeHint() const { return {720, 320}; }
QSize TFormChart::minimumSizeHint() const { return {AxisWidth + 200, 160}; }

void TFormChart::SetLoad(std::shared_ptr<const TTrainingLoad> load, std::vector<QString> eventTexts)
{
    FLoad = std::move(load);
    // Must precede UpdateScrollRange, which sizes the bar by Count(). Without a load the list is
    // empty and only the background is painted.
    FDays = FLoad ? FLoad->Days() : std::vector<TLoadDay>();
    FEventTexts = std::move(eventTexts);
    UpdateScrollRange(true);
    // Needed because valueChanged stays silent when the new days leave the bar at the same value.
    update();
}

QRect TFormChart::PlotRect() const
{
    // The bar's height is taken off even while it is hidden, so the plot keeps its size when the
    // bar comes and goes.
    const int bottom = height() - FScroll->sizeHint().height() - LabelHeight;
    // Both corners belong to the rectangle: at a widget width of 720 it runs from 52 to 711, which
    // is 660 pixels.
    return QRect(QPoint(AxisWidth, TopMargin), QPoint(width() - 1 - RightMargin, bottom));
}

// 660 pixels give slots of 7.33. The lower limit of one pixel keeps DayAt's divisor above zero on
// a very narrow widget.
double TFormChart::DayWidth() const { return std::max(1.0, double(PlotRect().width()) / VisibleDays); }

// With 200 days the second term is 0 and the bar's value is the index. With 30 days the bar stands
// at 0 and the result is -60, which puts day 0 in slot 60 and the newest day in the last slot, 89.
int TFormChart::FirstShown() const { return FScroll->value() + std::min(0, Count() - VisibleDays); }

void TFormChart::UpdateScrollRange(bool toNewest)
{
    const int scrollHeight = FScroll->sizeHint().height();
    FScroll->setGeometry(AxisWidth, height() - scrollHeight, std::max(0, width() - AxisWidth), scrollHeight);
    // Read before setRange, which may change both the maximum and the value. A resize thus keeps a
    // chart at its newest days there and leaves one scrolled back where it was.
    const bool atEnd = FScroll->value() == FScroll->maximum();
    FScroll->setRange(0, std::max(0, Count() - VisibleDays));
    FScroll->setVisible(FScroll->maximum() > 0);
    FScroll->setPageStep(VisibleDays);
    FScroll->setSingleStep(7);
    if (toNewest || atEnd)
        FScroll->setValue(FScroll->maximum());
}

void TFormChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateScrollRange(false);
}

int TFormChart::DayAt(const QPoint &point) const
{
    const QRect plot = PlotRect();
    if (!plot.contains(point) || Count() == 0)
        return -1;
    const int day = FirstShown() + int(std::floor(double(point.x() - plot.left()) / DayWidth()));
    // While there are fewer than 90 days, the empty slots on the left give negative indexes and
    // count as no day.
    return day >= 0 && day < Count() ? day : -1;
}

QPoint TFormChart::DayPoint(int day) const
{
    const int offset = day - FirstShown();
    // The empty point is (0, 0), which no slot can yield, as the plot starts at x = 52.
    if (day < 0 || day >= Count() || offset < 0 || offset >= VisibleDays)
        return {};
    const QRect plot = PlotRect();
    return QPoint(plot.left() + int((offset + 0.5) * DayWidth()), plot.center().y());
}

void TFormChart::ShowDay(int day)
{
    if (day < 0 || day >= Count())
        return;
    const int offset = day - FirstShown();
    // A day already in sight leaves the position alone. Otherwise it goes to slot 45, or nearer an
    // edge where the bar limits the value: day 20 asks for -25, gets 0 and stands in slot 20.
    if (offset < 0 || offset >= VisibleDays)
        FScroll->setValue(day - VisibleDays / 2);
}

int TFormChart::DayOf(const QDate &date) const
{
    if (FDays.empty() || !date.isValid())
        return -1;
    // The distance in calendar days serves as the index, which holds only while FDays has one
    // entry per date without gaps.
    const qint64 day = date.toJulianDay() - FDays.front().Date.toJulianDay();
    return day >= 0 && day < Count() ? int(day) : -1;
}

QString TFormChart::ToolTipText(int day) const
{
    if (day < 0 || day >= Count())
        return {};
    const TLoadDay &d = FDays[size_t(day)];
    QStringList lines{QLocale().toString(d.Date, QStringLiteral("ddd dd.MM.yyyy")),
                      QStringLiteral("Belastung: ") + FormatLoad(d.Load),
                      QStringLiteral("Fitness: ") + FormatLoad(d.Fitness),
                      QStringLiteral("Ermüdung: ") + FormatLoad(d.Fatigue),
                      QStringLiteral("Form: ") + FormatLoad(d.Form)};
    if (FLoad) {
        for (const int event : FLoad->EventsOn(d.Date)) {
            // Event numbers index FEventTexts directly. A number past its end still gets a line
            // with its load, only without a text.
            const QString text = size_t(event) < FEventTexts.size() ? FEventTexts[size_t(event)] : QString();
            lines << QStringLiteral("  ") + text + QStringLiteral("  Belastung ") + FormatLoad(FLoad->Load(event));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

bool TFormChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int day = DayAt(help->pos());
        if (day >= 0) {
            const QPoint p = DayPoint(day);
            // Qt hides the tip once the mouse leaves this rectangle, so the old figures don't stay
            // in view over the next day.
            const QRect slot(p.x() - int(DayWidth() / 2), PlotRect().top(), std::max(1, int(DayWidth())),
                             PlotRect().height());
            QToolTip::showText(help->globalPos(), ToolTipText(day), this, slot);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

void TFormChart::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int day = DayAt(event->position().toPoint());
    if (day >= 0 && FLoad) {
        const std::vector<int> events = FLoad->EventsOn(FDays[size_t(day)].Date);
        if (!events.empty()) {
            emit EventActivated(events.front());
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TFormChart::wheelEvent(QWheelEvent *event)
{
    // A notch moves a week; forward goes back in time.
    const int notches = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // The variable holds the raw delta, 120 for one notch of a usual wheel. Multiplying before the
    // integer division lets half a notch, 60, still move 3 days.
    FScroll->setValue(FScroll->value() - notches * 7 / 120);
    event->accept();
}

void TFormChart::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        FScroll->setValue(FScroll->value() - 1);
        break;
    case Qt::Key_Right:
        FScroll->setValue(FScroll->value() + 1);
        break;
    case Qt::Key_PageUp:
        FScroll->setValue(FScroll->value() - VisibleDays);
        break;
    case Qt::Key_PageDown:
        FScroll->setValue(FScroll->value() + VisibleDays);
        break;
    case Qt::Key_Home:
        FScroll->setValue(FScroll->minimum());
        break;
    case Qt::Key_End:
        FScroll->setValue(FScroll->maximum());
        break;
    default:
        // The base class ignores the event so that it can reach the parent; the accept below would
        // undo that, hence the return.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TFormChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRect plot = PlotRect();
    if (plot.height() <= 0 || plot.width() <= 0 || Count() == 0)
        return;
    const QFontMetrics metrics = painter.fontMetrics();
    // With 30 days FirstShown is -60, so first becomes 0 and last 29, both valid indexes into
    // FDays.
    const int first = std::max(0, FirstShown());
    const int last = std::min(Count() - 1, FirstShown() + VisibleDays - 1);

    // The scale of the days in sight, with the bands always in it.
    double top = FreshAbove * 2;
    // Starting from 10 and -40 makes the range at least 50.5 once top is raised by 5 percent, so y
    // never divides by zero.
    double bottom = OverreachingBelow - 10;
    for (int i = first; i <= last; ++i) {
        const TLoadDay &d = FDays[size_t(i)];
        top = std::max({top, d.Load, d.Fitness, d.Fatigue, d.Form});
        bottom = std::min(bottom, d.Form);
    }
    top *= 1.05;
    const double range = top - bottom;
    const auto y = [&](double value) { return plot.bottom() - (value - bottom) / range * plot.height(); };
    const double w = DayWidth();
    // Counts from FirstShown, not from first, so that a short history stands at the right edge
    // just as DayAt expects it.
    const auto x = [&](int day) { return plot.left() + (day - FirstShown()) * w; };

    painter.setClipRect(plot);
    // The bands of form.
    const auto band = [&](double from, double to, const QColor &color) {
        const double a = y(std::min(std::max(from, bottom), top));
        const double b = y(std::min(std::max(to, bottom), top));
        // A larger value has a smaller y, so the upper edge is the lesser of the two.
        painter.fillRect(QRectF(plot.left(), std::min(a, b), plot.width(), std::abs(a - b)), color);
    };
    band(FreshAbove, top, FreshBand);
    band(OverreachingBelow, ProductiveFrom, ProductiveBand);
    band(bottom, OverreachingBelow, OverreachingBand);
    painter.setClipping(false);

    // The scale and its lines.
    const double step = ScaleStep(range);
    // Starts at the lowest multiple of step inside the scale: a bottom of -40 and a step of 20
    // give -40, -20 and 0 under a top of 10.5. The small allowance keeps a line at the very top
    // despite rounding in the sum.
    for (double v = std::ceil(bottom / step) * step; v <= top + 1e-9; v += step) {
        const int yy = int(std::lround(y(v)));
        painter.setPen(std::abs(v) < 1e-9 ? palette().text().color() : QColor(90, 88, 96));
        painter.drawLine(plot.left(), yy, plot.right(), yy);
        painter.setPen(palette().text().color());
        painter.drawText(QRect(0, yy - metrics.height() / 2, AxisWidth - 6, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QLocale().toString(v, 'g', 6));
    }

    // The months below the plot, at their first day.
    painter.setPen(palette().text().color());
    for (int i = first; i <= last; ++i) {
        const QDate date = FDays[size_t(i)].Date;
        if (date.day() != 1 && i != first)
            continue;
        const int xx = int(std::lround(x(i)));
        painter.drawLine(xx, plot.bottom(), xx, plot.bottom() + 3);
        const QString label = QLocale().toString(date, QStringLiteral("MMM yyyy"));
        // A month whose name would run past the plot's edge goes without.
        if (date.day() == 1 && xx + 2 + metrics.horizontalAdvance(label) <= plot.right())
            painter.drawText(QRect(xx + 2, plot.bottom() + 2, 120, LabelHeight - 2), Qt::AlignLeft | Qt::AlignTop,
                             label);
    }

    painter.setClipRect(plot);
    // The day's load as bars.
    const double zero = y(0);
    const double bar = std::max(1.0, w * 0.7);
    for (int i = first; i <= last; ++i) {
        const double load = FDays[size_t(i)].Load;
        if (load <= 0)
            continue;
        const double yy = y(load);
        painter.fillRect(QRectF(x(i) + (w - bar) / 2, yy, bar, zero - yy), BarColor);
    }
    // The three lines, one point a day at the middle of its slot, from the
    // day before the first in sight to the day after the last.
    painter.setRenderHint(QPainter::Antialiasing);
    // The neighbours carry the lines across the plot's edges. They took no part in the scale, so
    // their points may lie outside the plot, where the clip cuts them off.
    const int from = std::max(0, first - 1);
    const int to = std::min(Count() - 1, last + 1);
    const auto line = [&](double TLoadDay::*figure, const QColor &color) {
        QPainterPath path;
        for (int i = from; i <= to; ++i) {
            const QPointF p(x(i) + w / 2, y(FDays[size_t(i)].*figure));
            if (i == from)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    };
    line(&TLoadDay::Fitness, FitnessColor);
    line(&TLoadDay::Fatigue, FatigueColor);
    line(&TLoadDay::Form, FormColor);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipping(false);

    // The legend in the top right corner.
    const struct
    {
        const char *Name;
        QColor Color;
    } legend[] = {{"Belastung", BarColor}, {"Fitness", FitnessColor}, {"Ermüdung", FatigueColor}, {"Form", FormColor}};
    int lx = plot.right() - 8;
    // Runs backwards because each entry is placed leftwards from the right edge by its text width;
    // read from the left, the order is that of the array. The 16 pixels hold the 12 of the colour
    // mark and a gap of 4.
    for (int k = int(std::size(legend)) - 1; k >= 0; --k) {
        const QString name = QString::fromUtf8(legend[k].Name);
        const int tw = metrics.horizontalAdvance(name);
        lx -= tw;
        painter.setPen(palette().text().color());
        painter.drawText(QRect(lx, plot.top() + 2, tw, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
        lx -= 16;
        painter.fillRect(QRect(lx, plot.top() + 2 + metrics.height() / 2 - 2, 12, 4), legend[k].Color);
        lx -= 12;
    }
    painter.setPen(palette().text().color());
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the frame is
    // shrunk to stay on the plot. The brush is still NoBrush, which keeps the chart from being
    // painted over.
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
}
