#pragma once

// The readout of the chart: while the mouse is over the chart a thin
// vertical line marks its column, and a tooltip names the sample drawn
// there: its local time, its heart rate with the zone's name and, when the
// event has a track, the altitude. Everything comes from the loaded record
// tables and the zones of the profile the window read.

#include <QObject>
#include <QWidget>
#include <QPoint>
#include <QString>
#include <memory>

class QWidget;
class TfbData;
class TChart;

// The sample (counted from 0) that the chart draws in column x of a paint
// box boxWidth pixels wide, for n samples in a picture imageWidth pixels
// wide: sample i lies in the picture's column i + 1, and the picture is
// scaled to the box as the chart scales it (box column x shows the picture
// from column x * imageWidth / boxWidth, truncated, up to the next box
// column's). Of several samples in one box column, the first. -1 where the
// column shows no sample.
int ChartSampleAt(int x, int boxWidth, int imageWidth, int n);

class TChartReadout : public QObject
{
    Q_OBJECT
public:
    // Watches the chart's box; the line is a child of the box.
    explicit TChartReadout(TChart &chart);
    ~TChartReadout() override;

    // The zones of the profile of the database shown (its HRmax read), for
    // the zone names.
    void SetZones(const TfbData &zones);

    // The tooltip's text for the chart's column x; empty where no sample is
    // drawn.
    QString TextAt(int x) const;

    // The samples shown changed (another event, another database): where
    // the mouse rests on the chart the tooltip names the new event's sample
    // there, or goes when none is drawn there; elsewhere nothing shows.
    void SamplesChanged();

    // The line marking the mouse's column (hidden while the mouse is away).
    QWidget *Line() const { return FLine; }
    // The mouse's column while it is over the chart; -1 otherwise.
    int MouseColumn() const { return FLine->isVisible() ? FMouse.x() : -1; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MouseAt(const QPoint &position, const QPoint &globalPosition);
    void MouseLeft();

    TChart &FChart;
    QWidget *FLine = nullptr;
    // Where the mouse was last seen over the chart.
    QPoint FMouse;
    QPoint FGlobalMouse;
    std::unique_ptr<TfbData> FZones;
};
