#pragma once

// The chart of the overview's view "Form": one slot per calendar day, the
// day's training load as a bar, fitness, fatigue and form as three lines on
// the same scale, and the bands of form shaded (above +5 fresh, -10 to -30
// productive, below -30 overreaching). Ninety days fill the width; the
// newest stand on the right and are shown first, the scroll bar (or the
// wheel, the arrow keys, PgUp/PgDn, Home and End) reaches back to the first
// day. A tooltip gives a day's figures and
// events; a double-click on a day with an event emits EventActivated with
// its first event.

#include "export/training_load.h"

#include <QDate>
#include <QRect>
#include <QWidget>
#include <memory>
#include <vector>

class QScrollBar;

class TFormChart : public QWidget
{
    Q_OBJECT
public:
    // The days the width shows.
    static constexpr int VisibleDays = 90;

    // The figures' bands of form.
    static constexpr double FreshAbove = 5;
    static constexpr double ProductiveFrom = -10;
    static constexpr double OverreachingBelow = -30;

    explicit TFormChart(QWidget *parent = nullptr);

    // The days and the events behind them (the event texts of the
    // tooltip); none: an empty chart.
    void SetLoad(std::shared_ptr<const TTrainingLoad> load, std::vector<QString> eventTexts);
    int Count() const { return int(FDays.size()); }
    const std::vector<TLoadDay> &Days() const { return FDays; }

    // The day (index into Days) under a point of the widget, -1 for none.
    int DayAt(const QPoint &point) const;
    // The middle of a day's slot on the plot as scrolled now; null when the
    // day is out of sight.
    QPoint DayPoint(int day) const;
    // Scrolls so that the day is in sight.
    void ShowDay(int day);
    // The day of a date, -1 when the chart has none.
    int DayOf(const QDate &date) const;
    // A day's tooltip: its figures and its events.
    QString ToolTipText(int day) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void EventActivated(int event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect PlotRect() const;
    double DayWidth() const;
    // The day shown at the plot's left edge (below 0 while fewer than
    // VisibleDays days fill the width from the right).
    int FirstShown() const;
    void UpdateScrollRange(bool toNewest);

    std::shared_ptr<const TTrainingLoad> FLoad;
    std::vector<TLoadDay> FDays;
    std::vector<QString> FEventTexts;
    QScrollBar *FScroll;
};
