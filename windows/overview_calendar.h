#pragma once

// The overview's view "Kalender": a month grid, Monday first, ISO week
// numbers at the left and the week's total time and load at the right; each event a
// block in the day of its local start, coloured by the pulse zone it spent
// most time in, with its start time and duration; several on one day stack.
// Today and the selected event are marked. PgUp/PgDn and the wheel move by
// months, Home and End to the first and newest event, the arrow keys by a
// day (up and down by a week); Enter or a double-click chooses the event.

#include <QDate>
#include <QRect>
#include <QWidget>
#include <map>
#include <vector>

class TTrainingSummary;

class TOverviewCalendar : public QWidget
{
    Q_OBJECT
public:
    explicit TOverviewCalendar(QWidget *parent = nullptr);

    // The events to show (none: an empty grid).
    void SetSummary(const TTrainingSummary *summary);
    // The event the main window shows (-1: none); marked.
    void SetCurrentEvent(int event);
    // Shows the month of the event selected (today's without one).
    void ShowSelectedMonth();

    // The day under the cursor and the month shown (its first day).
    QDate Day() const { return FDay; }
    QDate Month() const { return QDate(FDay.year(), FDay.month(), 1); }
    void SetDay(const QDate &day);
    // The events of a day by their start, from 0 in tab order.
    const std::vector<int> &EventsOn(const QDate &day) const;
    // Where an event's block is drawn; empty when its day isn't shown.
    QRect BlockRect(int event) const;
    // The event under the cursor: the selected one when it is on the day,
    // else the day's first; -1 for none.
    int CursorEvent() const;

    // The texts a week row shows at the right: the week's total time and
    // training load, on two lines; from: the week's Monday.
    QString WeekText(const QDate &from) const;

    QSize sizeHint() const override;

signals:
    void EventActivated(int event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct TEvent
    {
        QDate Day;
        QString Text;
        qint64 Seconds = 0;
        double Load = 0;
        // -1: no heart-rate samples.
        int Zone = -1;
    };
    // The grid's first day: the Monday of the week of the month's first.
    QDate GridStart() const;
    QRect CellRect(int row, int column) const;
    QRect HeaderRect() const;
    // The day cell at a point; invalid outside.
    QDate DayAt(const QPoint &point) const;
    int EventAt(const QPoint &point) const;
    void MoveMonths(int months);

    std::vector<TEvent> FEvents;
    std::map<QDate, std::vector<int>> FByDay;
    int FCurrent = -1;
    QDate FDay = QDate::currentDate();
    int FWheel = 0;
};
