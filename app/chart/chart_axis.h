#pragma once

// The time axis, a band of its own under the chart: the time elapsed since
// the first sample shown (heart rate, or GPS when the event has none), with
// ticks at round steps about every 100 pixels, labelled m:ss when what is
// shown lasts less than an hour and h:mm from an hour on. It follows the
// zoom, and marks the time under the mouse while the readout shows.

#include <QString>
#include <QWidget>
#include <vector>

class TChart;

struct TAxisTick
{
    int X = 0;
    qint64 Seconds = 0;
    QString Label;
};

// The step between ticks for that many seconds shown across that many
// pixels: the smallest round step (10 s to 1 h, then whole hours) whose
// ticks lie at least 100 pixels apart.
qint64 TimeAxisStep(qint64 seconds, int pixels);
// Seconds as an axis label: m:ss, or h:mm when hours.
QString ElapsedText(qint64 seconds, bool hours);
// The ticks for the seconds elapsed at each column of the chart (-1 where
// no sample is drawn): each at the first column whose time reaches it.
std::vector<TAxisTick> TimeAxisTicks(const std::vector<qint64> &elapsed);

class TChartAxis : public QWidget
{
    Q_OBJECT
public:
    explicit TChartAxis(TChart &chart);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The seconds elapsed at each column of the chart, -1 where none is
    // drawn (the curve the chart is laid out by).
    std::vector<qint64> Elapsed() const;
    std::vector<TAxisTick> Ticks() const { return TimeAxisTicks(Elapsed()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TChart &FChart;
};
