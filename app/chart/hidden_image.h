#pragma once

// An image that is never shown: the chart draws its curves into two of these
// once per load and scales them onto the paint box. Tag is the first-point
// flag of the drawing walk.
//
// A curve takes one column per sample, so the picture of a long event is far
// wider than any screen (a day of 1-second samples: 86,400 columns, 66 MB
// as pixels). The picture therefore keeps what was drawn into it, not its
// pixels: ScaledTo renders it a strip of columns at a time and combines each
// strip into the scaled copy at once. The pixels are those of the whole
// picture drawn and scaled in one piece; only the memory is bounded by the
// screen. The scaled copy is kept until the picture or the target size
// changes, so a paint only copies pixels.
//
// Painting each line of a long curve costs more than the scaling needs: at a
// whole number of device pixels per pixel a line's pixels depend only on its
// extent, not on where it lies, so ScaledTo asks the painter once for the
// pixels of each extent (a line one column wide and so many rows high),
// keeps them, and puts every line's pixels straight into the scaled copy a
// column at a time. Lines the picture's edges cut are asked for where they
// lie. Other ratios, and pictures whose points go back to the left, are
// rendered in strips.

#include <QImage>
#include <QRgb>
#include <QSize>
#include <vector>

class TStretchAnd;

class THiddenImage
{
public:
    int Tag = 0;

    // Drops the picture and starts a new white one of that size, in pixels
    // of the chart; ratio device pixels per pixel (the screen's) are drawn.
    void NewPicture(int width, int height, qreal ratio = 1.0);
    // Room for that many points drawn, before drawing them.
    void Reserve(size_t points) { FPoints.reserve(points); }
    // Drops the picture: nothing to show.
    void Clear();
    bool IsEmpty() const { return FSize.isEmpty(); }
    // Changes with every drawing into the picture.
    qint64 Serial() const { return FSerial; }
    QSize Size() const { return FSize; }
    int Width() const { return FSize.width(); }

    // The picture's canvas, with a pen one pixel wide: MoveTo sets the pen's
    // position, LineTo draws a line from there in the pen colour and moves
    // the pen to its end.
    void SetPenColor(QRgb color) { FPenColor = color | 0xFF000000u; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    // The picture's columns [left, left + width) as pixels (RGB32).
    QImage Render(int left, int width) const;

    // The picture scaled to size (see TStretchAnd), in pixels of the chart:
    // with a device pixel ratio it has size times the ratio device pixels
    // and carries the ratio. A null image while the picture is empty.
    const QImage &ScaledTo(const QSize &size) const;

    // Lets the scaled copy go (a picture not shown for now); the next
    // ScaledTo makes it anew.
    void DropScaled() const
    {
        FScaled = QImage();
        FScaledSerial = -1;
    }

    // Columns rendered at a time by ScaledTo.
    static constexpr int StripColumns = 2048;

private:
    // A point of the pen's way.
    struct TPoint
    {
        qint32 X;
        qint32 Y;
    };
    // From point First on, the lines ending in the points have this colour;
    // 0 where the pen only moved. Colours change seldom along a curve.
    struct TColorRun
    {
        size_t First;
        QRgb Color;
    };

    // Pixels of the chart in device pixels.
    int Device(qint64 pixels) const { return int(qRound64(qreal(pixels) * FRatio)); }
    void Changed();
    void Add(int x, int y, QRgb color);
    // Renders the columns [first, last) into FStrip. Lines reaching past the range are drawn whole, so
    // that no line is cut where the strip ends.
    // Sets left to the picture's column FStrip starts with; false when no
    // line touches the range (the strip is white).
    bool RenderStrip(int first, int last, int &left) const;
    // The points whose lines may touch columns [first, last): [from, to).
    void PointRange(int first, int last, size_t &from, size_t &to) const;
    // Whether ScaledTo can put the lines' pixels into the scaled copy
    // without rendering strips (see above).
    bool ByShapes() const;
    void ScaleByStrips(TStretchAnd &stretch) const;
    void ScaleByShapes(TStretchAnd &stretch) const;

    QSize FSize;
    qreal FRatio = 1.0;
    QRgb FPenColor = 0xFF000000u;
    std::vector<TPoint> FPoints;
    std::vector<TColorRun> FColors;
    // Whether the points' x never decreases, so that a strip finds its lines
    // by binary search.
    bool FAscending = true;
    // The widest step in x from one point to the next.
    qint64 FMaxStep = 0;
    // The largest |y| of the points.
    qint64 FMaxY = 0;
    qint64 FSerial = 0;

    mutable QImage FStrip;
    mutable QImage FScaled;
    mutable qint64 FScaledSerial = -1;
    mutable QSize FScaledSize;
};
