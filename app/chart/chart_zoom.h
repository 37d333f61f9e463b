#pragma once

// Zooming the chart into a part of the event. Dragging over the chart marks
// a span and shows it across the whole width; the wheel zooms in and out
// around the sample under the mouse; while zoomed the right button and the
// arrow keys move the span, + and - zoom around the middle, and a
// double-click, Escape or 0 show the whole event again. The span's curves
// are drawn from the loaded samples as the loaders draw the whole event's
// (found by binary search, never read from the database), and the line
// under the chart names the span and its figures.
//
// The span is a time span: the samples of both curves whose time lies in
// it. It is chosen on the curve the chart is laid out by, the heart rate
// (the track when the event has no heart rate).

#include "db/event_span.h"
#include "app/chart/hidden_image.h"
#include "db/cl_fbData.h"
#include "export/export_formats.h"

#include <QObject>
#include <optional>

class QLabel;
class QRubberBand;
class TChart;

// Where the chart draws the samples of a curve in its picture, which the
// paint scales to the chart's width. The whole event: sample i (from 0) in
// column i + 1 of a picture as wide as the window or, with more samples
// than that, as there are samples. A zoomed span of fewer samples than the
// window is wide is spread over the whole width instead: sample i in the
// middle of its share.
struct TCurvePlace
{
    int Width = 1;
    int Count = 0;
    bool Spread = false;

    static TCurvePlace Of(int count, int windowWidth, bool zoomed);
    // The column of sample i.
    int X(int i) const;
    // The sample (from 0) drawn at column x of a chart boxWidth wide; -1
    // where none is. Near: the nearest one.
    int SampleAt(int x, int boxWidth) const;
    int SampleNear(int x, int boxWidth) const;
};

class TChartZoom : public QObject
{
    Q_OBJECT
public:
    // Watches the chart's box; names the span in the chart's line.
    explicit TChartZoom(TChart &chart);
    ~TChartZoom() override;

    // The fewest samples a span shows (fewer only when the event has fewer).
    static constexpr int MinSamples = 10;

    bool Zoomed() const { return FZoomed; }
    // The figures of the span shown (while zoomed).
    const TSpanFigures &Figures() const { return FFigures; }
    QLabel *Line() const { return FLine; }

    // What the chart paints: the span's pictures while zoomed, the whole
    // event's otherwise; the highest altitude that scales the curve and the
    // grid.
    const THiddenImage &Picture(TSamples curve) const;
    double AltMax() const;
    // The row of a loaded sample table that the chart draws at column x;
    // -1 where it draws none.
    int RowAt(int x, TSamples curve) const;

    // A new load: the chart shows the event whole. zones: the loader's
    // pulse-zone model, which colours the span's curve.
    void Loaded(const TfbData &zones);
    // Other zones for the event shown: the span's curve drawn anew.
    void ZonesChanged(const TfbData &zones);
    // The chart shows the event whole again (no database is read).
    void Forget();
    void Reset();
    // The chart's box changed its size: the span's pictures are drawn anew.
    void Resized();

    // Shows the samples of the span of time.
    void ZoomTo(const TTimeSpan &span);
    // Shows the samples from position first to last (exclusive) of the
    // curve the chart is laid out by, in time order, at least MinSamples and
    // within the event; all of them: the whole event.
    void ZoomPositions(int first, int last);
    // Zooms by the factor (below 1: in) keeping the sample under column x
    // where it is.
    void ZoomAt(int x, double factor);
    // Zooms by the factor around the middle of the span.
    void ZoomMiddle(double factor);
    // Moves the span by that many samples (while zoomed).
    void Pan(int samples);
    // Shows the samples between the columns x1 and x2 (both included).
    void ZoomColumns(int x1, int x2);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Prepare();
    // Draws the span's pictures for the box's size.
    void DrawSpan();
    // The time order of the curve the chart is laid out by.
    const TTimeOrder &Axis() const;
    TSamples AxisCurve() const;
    // The positions [first, last) of the axis samples shown.
    void Shown(int &first, int &last) const;
    // The axis position of the sample under column x.
    int PositionAt(int x) const;
    void ZoomAround(int position, double factor);
    bool KeyPressed(int key);

    TChart &FChart;
    QLabel *FLine = nullptr;
    QRubberBand *FBand = nullptr;

    bool FOrdered = false;
    TTimeOrder FHr;
    TTimeOrder FGps;
    std::optional<TfbData> FZones;

    bool FZoomed = false;
    TTimeSpan FSpan;
    TSpanFigures FFigures;
    THiddenImage FPulsPicture;
    THiddenImage FAltiPicture;
    TCurvePlace FPulsPlace;
    TCurvePlace FAltiPlace;

    // A drag with the left button (marking) or the right one (moving).
    int FDragX = -1;
    bool FMarking = false;
    int FPanX = -1;
    int FPanFirst = 0;
};
