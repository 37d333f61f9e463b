/*
 * Paints one month as six week rows with a block per event, and turns keys, wheel and mouse into a
 * move of the cursor day or an EventActivated signal. SetSummary copies what painting needs into
 * FEvents, indexed by event number, and FByDay, which lists each day's events by start. FDay is
 * the cursor and decides the month shown; FCurrent is the marked event. Painting and hit-testing
 * both go through CellRect and BlockRect, so a click finds what was drawn there. SetSummary has to
 * come before ShowSelectedMonth, which otherwise falls back to today.
 */
#include "windows/overview_calendar.h"

#include "db/cl_fbData.h"
#include "db/datetime.h"
#include "db/time_in_zone.h"
#include "export/training_load.h"
#include "export/training_summary.h"
#include "ui/look.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Enough for the longest case: a month of 31 days starting on a Sunday has 6 cells before it and
// needs 37, more than the 35 of five weeks.
constexpr int Rows = 6;
constexpr int WeekColumn = 36;
constexpr int TotalColumn = 100;
// Two lines of 20 pixels: the month's title and the column heads.
constexpr int HeaderHeight = 40;
const QColor NoSamplesColor(128, 128, 128);

} // namespace

TOverviewCalendar::TOverviewCalendar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Calendar"));
    // The keys below need the focus; it is taken by Tab and by click.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(280, 200);
}

QSize TOverviewCalendar::sizeHint() const { return QSize(760, 480); }

// The summary is read here and not kept. A null one empties the calendar. FDay and FCurrent stay
// as they are.
void TOverviewCalendar::SetSummary(const TTrainingSummary *summary)
{
    FEvents.clear();
    FByDay.clear();
    if (summary != nullptr) {
        const QLocale locale;
        for (int i = 0; i < summary->EventCount(); ++i) {
            const TFigures &f = summary->EventFigures(i);
            const QDateTime start = dt::ToQDateTime(summary->EventStart(i));
            TEvent e;
            e.Day = start.date();
            e.Seconds = f.Seconds;
            e.Load = EventLoad(f.ZoneSeconds);
            e.Text = locale.toString(start.time(), QStringLiteral("HH:mm")) + QLatin1Char(' ') +
                     FormatZoneTime(f.Seconds, locale);
            // The zone with the most seconds colours the block; on a tie the lowest wins, so 0,
            // 300, 900, 900 gives zone 2. Without any zone seconds Zone keeps its initial value.
            if (f.ZoneSeconds != decltype(f.ZoneSeconds){})
                e.Zone = int(std::max_element(f.ZoneSeconds.begin(), f.ZoneSeconds.end()) - f.ZoneSeconds.begin());
            // One entry per event in the summary's order: the position in FEvents must stay the
            // event's number, so only the lists in FByDay are sorted.
            FEvents.push_back(e);
            FByDay[e.Day].push_back(i);
        }
        // Stacked by their start.
        for (auto &[day, events] : FByDay)
            std::stable_sort(events.begin(), events.end(), [&](int a, int b) {
                return summary->EventStart(a) < summary->EventStart(b);
            });
    }
    update();
}

// The number may lie outside FEvents, for instance before a summary is set; ShowSelectedMonth and
// BlockRect check the range.
void TOverviewCalendar::SetCurrentEvent(int event)
{
    FCurrent = event;
    update();
}

void TOverviewCalendar::ShowSelectedMonth()
{
    SetDay(FCurrent >= 0 && FCurrent < int(FEvents.size()) ? FEvents[size_t(FCurrent)].Day : QDate::currentDate());
}

// FDay is set only here. An invalid date is ignored, so a failed date calculation leaves the
// cursor where it was.
void TOverviewCalendar::SetDay(const QDate &day)
{
    if (!day.isValid())
        return;
    FDay = day;
    update();
}

// Returns a reference, so a day without events needs an empty list that outlives the call.
const std::vector<int> &TOverviewCalendar::EventsOn(const QDate &day) const
{
    static const std::vector<int> none;
    const auto found = FByDay.find(day);
    return found == FByDay.end() ? none : found->second;
}

// The event Enter opens: the marked one if it lies on the cursor day, else that day's earliest, or
// -1 on a day without events.
int TOverviewCalendar::CursorEvent() const
{
    const std::vector<int> &events = EventsOn(FDay);
    if (events.empty())
        return -1;
    return std::find(events.begin(), events.end(), FCurrent) != events.end() ? FCurrent : events.front();
}

// Adds up the seven days from the given one, also those outside the month shown. A week without
// events gives an empty text, not zeros.
QString TOverviewCalendar::WeekText(const QDate &from) const
{
    qint64 seconds = 0;
    double load = 0;
    int events = 0;
    for (int d = 0; d < 7; ++d)
        for (const int e : EventsOn(from.addDays(d))) {
            seconds += FEvents[size_t(e)].Seconds;
            load += FEvents[size_t(e)].Load;
            ++events;
        }
    if (events == 0)
        return QString();
    // The load as the view "Form" sums it by day.
    return FormatZoneTime(seconds) + QStringLiteral("\nBelastung ") + FormatLoad(load);
}

// The Monday on or before the first of the month. Qt counts Monday as 1: a first on a Thursday (4)
// goes back 3 days, one on a Monday none.
QDate TOverviewCalendar::GridStart() const
{
    const QDate first = Month();
    return first.addDays(1 - first.dayOfWeek());
}

QRect TOverviewCalendar::HeaderRect() const { return QRect(0, 0, width(), HeaderHeight); }

// Each edge is computed from the whole width, so neighbours meet without gaps and the rounding
// spreads over the columns. At a width of 760 the days share 624 pixels: column 0 runs from 36 to
// 125, 89 wide, and column 6 from 570 to 660, 90 wide. The lower bounds keep every cell at least
// one pixel wide and high in a tiny widget.
QRect TOverviewCalendar::CellRect(int row, int column) const
{
    const int w = std::max(7, width() - WeekColumn - TotalColumn);
    const int h = std::max(Rows, height() - HeaderHeight);
    const int x0 = WeekColumn + column * w / 7;
    const int x1 = WeekColumn + (column + 1) * w / 7;
    const int y0 = HeaderHeight + row * h / Rows;
    const int y1 = HeaderHeight + (row + 1) * h / Rows;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// Empty for an unknown event, a day outside the 42 cells, or a block that no longer fits its cell;
// painting and EventAt rely on that.
QRect TOverviewCalendar::BlockRect(int event) const
{
    if (event < 0 || event >= int(FEvents.size()))
        return {};
    const QDate day = FEvents[size_t(event)].Day;
    const qint64 index = GridStart().daysTo(day);
    if (index < 0 || index >= Rows * 7)
        return {};
    const QRect cell = CellRect(int(index / 7), int(index % 7));
    const std::vector<int> &events = EventsOn(day);
    const int k = int(std::find(events.begin(), events.end(), event) - events.begin());
    // Below the day's number, stacked, as high as a line of text; as many as
    // the cell holds.
    const int line = fontMetrics().height();
    // With a line height of 14 and a cell from 40 to 112, the blocks start at 55, 73 and 91, each
    // 16 high; a fourth at 109 would pass the bottom and is left out.
    const int top = cell.top() + line + 1 + k * (line + 4);
    if (top + line + 2 > cell.bottom())
        return {};
    return QRect(cell.left() + 2, top, cell.width() - 4, line + 2);
}

// Gives an invalid date for points in the header, the week numbers or the weekly totals.
QDate TOverviewCalendar::DayAt(const QPoint &point) const
{
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < 7; ++column)
            if (CellRect(row, column).contains(point))
                return GridStart().addDays(row * 7 + column);
    return {};
}

// Events without room have an empty block and can't be hit.
int TOverviewCalendar::EventAt(const QPoint &point) const
{
    const QDate day = DayAt(point);
    for (const int e : EventsOn(day))
        if (BlockRect(e).contains(point))
            return e;
    return -1;
}

void TOverviewCalendar::MoveMonths(int months)
{
    // addMonths shortens the day where needed: from 31 March one month back is the last day of
    // February, and going forward again gives that day in March, not the 31st.
    const QDate moved = FDay.addMonths(months);
    SetDay(moved);
}

void TOverviewCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(32, 32, 32));
    const QLocale locale;
    const QColor text(220, 220, 220);
    p.setPen(text);
    QFont title = font();
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 0, width(), 20), Qt::AlignCenter,
               locale.standaloneMonthName(FDay.month()) + QLatin1Char(' ') + QString::number(FDay.year()));
    p.setFont(font());
    p.drawText(QRect(0, 20, WeekColumn, 20), Qt::AlignCenter, QStringLiteral("KW"));
    for (int column = 0; column < 7; ++column) {
        const QRect cell = CellRect(0, column);
        p.drawText(QRect(cell.left(), 20, cell.width(), 20), Qt::AlignCenter, locale.dayName(column + 1, QLocale::ShortFormat));
    }
    p.drawText(QRect(width() - TotalColumn, 20, TotalColumn, 20), Qt::AlignCenter, QStringLiteral("Woche"));

    const QDate start = GridStart();
    const QDate today = QDate::currentDate();
    for (int row = 0; row < Rows; ++row) {
        const QDate monday = start.addDays(row * 7);
        const QRect first = CellRect(row, 0);
        p.setPen(text);
        p.drawText(QRect(0, first.top(), WeekColumn, first.height()), Qt::AlignCenter,
                   QString::number(monday.weekNumber()));
        p.drawText(QRect(width() - TotalColumn, first.top(), TotalColumn - 4, first.height()),
                   Qt::AlignRight | Qt::AlignVCenter, WeekText(monday));
        for (int column = 0; column < 7; ++column) {
            const QDate day = monday.addDays(column);
            const QRect cell = CellRect(row, column);
            // The 42 days reach only into the neighbouring months, so the month number is enough
            // without the year.
            const bool inMonth = day.month() == FDay.month();
            p.fillRect(cell.adjusted(1, 1, -1, -1), day == FDay ? QColor(70, 80, 100) : inMonth ? QColor(48, 48, 48) : QColor(38, 38, 38));
            p.setPen(inMonth ? text : QColor(130, 130, 130));
            p.drawText(cell.adjusted(4, 1, -4, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(day.day()));
            if (day == today) {
                p.setPen(QPen(QColor(255, 210, 0), 2));
                p.drawRect(cell.adjusted(1, 1, -2, -2));
            }
            int hidden = 0;
            for (const int e : EventsOn(day)) {
                const QRect block = BlockRect(e);
                if (block.isEmpty()) {
                    ++hidden;
                    continue;
                }
                const TEvent &ev = FEvents[size_t(e)];
                p.fillRect(block, ev.Zone < 0 ? NoSamplesColor : ToQColor(TfbData::GetPulsZoneColor(ev.Zone)));
                p.setPen(Qt::black);
                p.drawText(block.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, ev.Text);
                if (e == FCurrent) {
                    p.setPen(QPen(Qt::white, 2));
                    p.drawRect(block.adjusted(0, 0, -1, -1));
                }
            }
            // Events the cell has no room for: their number.
            if (hidden > 0) {
                p.setPen(text);
                p.drawText(cell.adjusted(4, 1, -4, -1), Qt::AlignRight | Qt::AlignTop, QStringLiteral("+%1").arg(hidden));
            }
        }
    }
    if (hasFocus()) {
        // The dotted frame marks the cursor day for the keyboard, inside the cell so that it
        // doesn't cover the frame around today.
        const qint64 index = start.daysTo(FDay);
        if (index >= 0 && index < Rows * 7) {
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            p.drawRect(CellRect(int(index / 7), int(index % 7)).adjusted(2, 2, -3, -3));
        }
    }
}

void TOverviewCalendar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        MoveMonths(-1);
        break;
    case Qt::Key_PageDown:
        MoveMonths(1);
        break;
    case Qt::Key_Left:
        SetDay(FDay.addDays(-1));
        break;
    case Qt::Key_Right:
        SetDay(FDay.addDays(1));
        break;
    case Qt::Key_Up:
        SetDay(FDay.addDays(-7));
        break;
    case Qt::Key_Down:
        SetDay(FDay.addDays(7));
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        // FByDay is ordered by date, so its ends are the first and last day with events; when it
        // is empty, begin() and rbegin() must not be read.
        if (FByDay.empty())
            break;
        SetDay(event->key() == Qt::Key_Home ? FByDay.begin()->first : FByDay.rbegin()->first);
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int e = CursorEvent();
        if (e >= 0)
            emit EventActivated(e);
        break;
    }
    default:
        // Keys not used here go to the base class and are not accepted, so that the parent can
        // still handle them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TOverviewCalendar::wheelEvent(QWheelEvent *event)
{
    // A notch a month, up to the earlier one.
    FWheel += event->angleDelta().y();
    // Qt reports 120 per notch. Smaller steps add up in FWheel, so four of 30 make one month; a
    // jump of 300 moves two months and leaves 60 for the next event.
    while (FWheel >= 120) {
        FWheel -= 120;
        MoveMonths(-1);
    }
    while (FWheel <= -120) {
        FWheel += 120;
        MoveMonths(1);
    }
    event->accept();
}

void TOverviewCalendar::mousePressEvent(QMouseEvent *event)
{
    const QDate day = DayAt(event->position().toPoint());
    if (day.isValid()) {
        const int e = EventAt(event->position().toPoint());
        // A press on a block marks that event; one on the free part of a cell moves only the
        // cursor and keeps the mark.
        if (e >= 0)
            FCurrent = e;
        SetDay(day);
    }
    QWidget::mousePressEvent(event);
}

// Only a block reacts; a double-click on the free part of a day emits nothing.
void TOverviewCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int e = EventAt(event->position().toPoint());
    if (e >= 0)
        emit EventActivated(e);
}
