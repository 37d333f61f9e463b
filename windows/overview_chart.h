#pragma once

// The overview's bar chart: one bar per period, its height the period's
// time, stacked from the bottom in the colours of the pulse zones 0 to 5
// and grey for time without heart-rate samples; the axis in hours. Many
// periods scroll sideways; the newest stands on the right and is shown
// first. A tooltip names a bar's figures; a double-click on a bar emits
// BarActivated.

#include "export/training_summary.h"

#include <QRect>
#include <QWidget>
#include <vector>

class QScrollBar;

class TOverviewChart : public QWidget
{
    Q_OBJECT
public:
    explicit TOverviewChart(QWidget *parent = nullptr);

    void SetPeriods(const std::vector<TPeriodFigures> &periods);
    int Count() const { return int(FPeriods.size()); }

    // The bar under a point of the widget, -1 for none; a bar's place on
    // the widget as scrolled now (empty when scrolled out of sight).
    int BarAt(const QPoint &point) const;
    QRect BarRect(int bar) const;
    // A bar's tooltip: every figure of its period.
    QString ToolTipText(int bar) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void BarActivated(int bar);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect PlotRect() const;
    void UpdateScrollRange(bool toNewest);
    // The hours a bar of the period stands for (its time, at least the
    // time in zone).
    static qint64 BarSeconds(const TPeriodFigures &p);

    std::vector<TPeriodFigures> FPeriods;
    qint64 FMaxSeconds = 0;
    QScrollBar *FScroll;
};
