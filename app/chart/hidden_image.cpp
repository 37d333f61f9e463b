#include "app/chart/hidden_image.h"

#include "app/chart/stretch_and.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace {

// Columns of the chart left free around a line the painter draws alone: a
// line of a 1-pixel pen colours no pixel more than one column beyond its
// ends.
constexpr int ShapeMargin = 3;
// The widest step from one point to the next and the highest ratio that
// ScaledTo draws by shapes; wider steps come from few points (a zoomed span
// spread over the width), which strips render quickly.
constexpr qint64 MaxShapeStep = 8;
constexpr qreal MaxShapeRatio = 8;
// Points whose y lies further from 0 are rendered in strips (the chart keeps
// its points within a million pixels).
constexpr qint64 CutLimit = 1 << 21;

// Rows [Top, Bottom) of the device column Column, counted from the line's
// start (Column and Top) or from the picture's top (Top, for a cut line).
struct TShapeRun
{
    qint32 Column;
    qint32 Top;
    qint32 Bottom;
};

// The pixels of the lines drawn so far, by extent; each is asked of the
// painter once.
class TShapes
{
public:
    // A line from (0, 0) to (dx, dy) that the picture's edges don't cut,
    // drawn at ratio device pixels per pixel.
    const TShapeRun *Free(int ratio, int dx, int dy, size_t &count)
    {
        const quint64 key = (quint64(ratio) << 40) | (quint64(dx) << 32) | quint32(dy);
        return Find(FFree, FFreeRuns, key, count, [&] {
            const int top = ShapeMargin + qMax(0, -dy);
            Draw(FFreeRuns, ratio, dx + 2 * ShapeMargin, qAbs(dy) + 2 * ShapeMargin, top, top + dy, ratio * top);
        });
    }

    // A line from (0, y0) to (dx, y1) in a picture height pixels high,
    // which its edges may cut; rows counted from the picture's top. y0 and
    // y1 lie within CutLimit of 0.
    const TShapeRun *Cut(int ratio, int height, int dx, int y0, int y1, size_t &count)
    {
        if (ratio != FCutRatio || height != FCutHeight || FCut.size() > 4096) {
            FCut.clear();
            FCutRuns.clear();
            FCutRatio = ratio;
            FCutHeight = height;
        }
        const auto part = [](int y) { return quint64(qint64(y) + CutLimit); };
        const quint64 key = (quint64(dx) << 44) | (part(y0) << 22) | part(y1);
        return Find(FCut, FCutRuns, key, count, [&] { Draw(FCutRuns, ratio, dx + 2 * ShapeMargin, height, y0, y1, 0); });
    }

private:
    struct TSlice
    {
        size_t First;
        size_t Count;
    };

    template <typename DrawLine>
    static const TShapeRun *Find(std::unordered_map<quint64, TSlice> &map, std::vector<TShapeRun> &runs, quint64 key,
                                 size_t &count, DrawLine draw)
    {
        auto found = map.find(key);
        if (found == map.end()) {
            const size_t first = runs.size();
            draw();
            found = map.emplace(key, TSlice{first, runs.size() - first}).first;
        }
        count = found->second.Count;
        return runs.data() + found->second.First;
    }

    // Draws the line from (ShapeMargin, y0) to (ShapeMargin + dx, y1) into a
    // white picture width x height pixels and keeps its dark runs, rows
    // counted from device row origin, into runs.
    static void Draw(std::vector<TShapeRun> &runs, int ratio, int width, int height, int y0, int y1, int origin)
    {
        QImage image(width * ratio, height * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        {
            QPainter canvas(&image);
            QPen pen(Qt::black);
            pen.setWidth(1);
            pen.setCosmetic(true);
            canvas.setPen(pen);
            canvas.drawLine(QPoint(ShapeMargin, y0), QPoint(width - ShapeMargin, y1));
        }
        const int left = ShapeMargin * ratio;
        const int w = image.width();
        const int h = image.height();
        // Row by row: the top of the dark run each column is in, or -1.
        std::vector<int> tops(size_t(w), -1);
        for (int y = 0; y <= h; ++y) {
            const auto *row = y < h ? reinterpret_cast<const quint32 *>(image.constScanLine(y)) : nullptr;
            for (int x = 0; x < w; ++x) {
                const bool dark = row != nullptr && row[x] != 0xFFFFFFFFu;
                int &top = tops[size_t(x)];
                if (dark && top < 0) {
                    top = y;
                } else if (!dark && top >= 0) {
                    runs.push_back({x - left, top - origin, y - origin});
                    top = -1;
                }
            }
        }
    }

    std::unordered_map<quint64, TSlice> FFree;
    std::vector<TShapeRun> FFreeRuns;
    std::unordered_map<quint64, TSlice> FCut;
    std::vector<TShapeRun> FCutRuns;
    int FCutRatio = 0;
    int FCutHeight = 0;
};

TShapes &Shapes()
{
    thread_local TShapes shapes;
    return shapes;
}

} // namespace

void THiddenImage::NewPicture(int width, int height, qreal ratio)
{
    Clear();
    FSize = QSize(qMax(width, 0), qMax(height, 0));
    FRatio = ratio > 0 ? ratio : 1.0;
}

void THiddenImage::Clear()
{
    FSize = QSize();
    FRatio = 1.0;
    FPoints.clear();
    FPoints.shrink_to_fit();
    FColors.clear();
    FAscending = true;
    FMaxStep = 0;
    FMaxY = 0;
    FPenColor = 0xFF000000u;
    // The scaled copy stays as memory for the next one (a new load scales
    // to the same size); Changed() makes it stale.
    Changed();
}

void THiddenImage::Changed() { ++FSerial; }

void THiddenImage::Add(int x, int y, QRgb color)
{
    if (!FPoints.empty() && x < FPoints.back().X)
        FAscending = false;
    if (!FPoints.empty() && color != 0)
        FMaxStep = qMax(FMaxStep, qAbs(qint64(x) - FPoints.back().X));
    FMaxY = qMax(FMaxY, qAbs(qint64(y)));
    // A move is a run of its own: the next line starts a new run.
    if (FColors.empty() || FColors.back().Color != color || color == 0)
        FColors.push_back({FPoints.size(), color});
    FPoints.push_back({x, y});
    Changed();
}

void THiddenImage::MoveTo(int x, int y) { Add(x, y, 0); }

void THiddenImage::LineTo(int x, int y)
{
    // The pen starts at (0, 0).
    if (FPoints.empty())
        Add(0, 0, 0);
    Add(x, y, FPenColor);
}

void THiddenImage::PointRange(int first, int last, size_t &from, size_t &to) const
{
    // A line ends in point j and starts in point j - 1.
    from = 1;
    to = FPoints.size();
    if (!FAscending || FPoints.empty())
        return;
    const auto byX = [](const TPoint &point, int x) { return point.X < x; };
    from = qMax<size_t>(1, size_t(std::lower_bound(FPoints.begin(), FPoints.end(), first, byX) - FPoints.begin()));
    to = qMin(FPoints.size(),
              size_t(std::lower_bound(FPoints.begin(), FPoints.end(), last, byX) - FPoints.begin()) + 1);
}

bool THiddenImage::RenderStrip(int first, int last, int &left) const
{
    // A line of a 1-pixel pen colours no pixel more than one column beyond
    // its ends; look two columns further.
    size_t from = 0;
    size_t to = 0;
    PointRange(first - 2, last + 2, from, to);
    // The colour of the line ending in point j, for ascending j.
    size_t run = 0;
    const auto colorOf = [&](size_t j) {
        while (run + 1 < FColors.size() && FColors[run + 1].First <= j)
            ++run;
        return FColors[run].Color;
    };
    const auto startRun = [&] {
        run = size_t(std::upper_bound(FColors.begin(), FColors.end(), from,
                                      [](size_t j, const TColorRun &r) { return j < r.First; }) -
                     FColors.begin());
        run = run > 0 ? run - 1 : 0;
    };
    const auto touches = [&](size_t j) {
        const TPoint &a = FPoints[j - 1];
        const TPoint &b = FPoints[j];
        return colorOf(j) != 0 && qMax(a.X, b.X) >= first - 2 && qMin(a.X, b.X) < last + 2;
    };
    // The strip reaches two columns beyond every line drawn into it, so that
    // no line is cut at its edge: cut lines may be rounded differently.
    qint64 l = first;
    qint64 r = last;
    bool any = false;
    startRun();
    for (size_t j = from; j < to; ++j) {
        if (!touches(j))
            continue;
        any = true;
        l = qMin<qint64>(l, qint64(qMin(FPoints[j - 1].X, FPoints[j].X)) - 2);
        r = qMax<qint64>(r, qint64(qMax(FPoints[j - 1].X, FPoints[j].X)) + 3);
    }
    if (!any)
        return false;
    left = int(l);
    // In device pixels; the painter draws in pixels of the chart.
    const QSize stripSize(Device(r) - Device(l), Device(FSize.height()));
    if (FStrip.size() != stripSize)
        FStrip = QImage(stripSize, QImage::Format_RGB32);
    FStrip.setDevicePixelRatio(FRatio);
    FStrip.fill(Qt::white);
    QPainter canvas(&FStrip);
    QPen pen;
    pen.setWidth(1);
    pen.setCosmetic(true);
    QRgb penColor = 0;
    startRun();
    for (size_t j = from; j < to; ++j) {
        if (!touches(j))
            continue;
        const TPoint &a = FPoints[j - 1];
        const TPoint &b = FPoints[j];
        if (colorOf(j) != penColor) {
            penColor = colorOf(j);
            pen.setColor(QColor::fromRgb(penColor));
            canvas.setPen(pen);
        }
        canvas.drawLine(QPoint(int(a.X - l), a.Y), QPoint(int(b.X - l), b.Y));
    }
    return true;
}

QImage THiddenImage::Render(int left, int width) const
{
    QImage image(Device(qMax(width, 0)), Device(FSize.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    int stripLeft = 0;
    if (width > 0 && RenderStrip(left, left + width, stripLeft))
        image = FStrip.copy(Device(left) - Device(stripLeft), 0, image.width(), image.height());
    image.setDevicePixelRatio(FRatio);
    FStrip = QImage();
    return image;
}

bool THiddenImage::ByShapes() const
{
    return FAscending && FMaxStep <= MaxShapeStep && FMaxY < CutLimit && FRatio <= MaxShapeRatio &&
           FRatio == std::floor(FRatio) && FSize.height() <= (1 << 16);
}

void THiddenImage::ScaleByStrips(TStretchAnd &stretch) const
{
    for (int first = 0; first < FSize.width(); first += StripColumns) {
        const int last = qMin(first + StripColumns, FSize.width());
        int left = 0;
        // A strip without lines is white, and white leaves the AND as it is.
        if (RenderStrip(first, last, left))
            stretch.Add(FStrip, Device(left), Device(first), Device(last));
    }
    FStrip = QImage();
}

void THiddenImage::ScaleByShapes(TStretchAnd &stretch) const
{
    const int ratio = int(FRatio);
    const int height = Device(FSize.height());
    TShapes &shapes = Shapes();
    // The device columns that lines may still colour, a ring of columns of
    // pixels; a column leaves it, combined into the scaled copy, once the
    // lines have passed it. Each column remembers its coloured rows
    // [top, bottom).
    int ring = 1;
    while (ring < int(MaxShapeStep + 2 * ShapeMargin + 1) * ratio)
        ring *= 2;
    std::vector<quint32> pixels(size_t(ring) * size_t(height), 0xFFFFFFFFu);
    std::vector<int> tops(size_t(ring), INT_MAX);
    std::vector<int> bottoms(size_t(ring), INT_MIN);
    qint64 done = LLONG_MIN;
    const auto pass = [&](qint64 limit) {
        if (done == LLONG_MIN)
            done = limit;
        for (qint64 column = done; column < limit && column < done + ring; ++column) {
            const size_t slot = size_t(column & (ring - 1));
            if (tops[slot] >= bottoms[slot])
                continue;
            quint32 *rows = pixels.data() + slot * size_t(height);
            stretch.AndColumn(int(column), rows + tops[slot], tops[slot], bottoms[slot]);
            std::fill(rows + tops[slot], rows + bottoms[slot], 0xFFFFFFFFu);
            tops[slot] = INT_MAX;
            bottoms[slot] = INT_MIN;
        }
        done = qMax(done, limit);
    };
    size_t run = 0;
    for (size_t j = 1; j < FPoints.size(); ++j) {
        while (run + 1 < FColors.size() && FColors[run + 1].First <= j)
            ++run;
        const QRgb color = FColors[run].Color;
        if (color == 0)
            continue;
        const TPoint &a = FPoints[j - 1];
        const TPoint &b = FPoints[j];
        const qint64 start = qint64(a.X) * ratio;
        // Columns left of the line's margin are final.
        pass(start - qint64(ShapeMargin) * ratio);
        const int dx = b.X - a.X;
        const int low = qMin(a.Y, b.Y);
        const int high = qMax(a.Y, b.Y);
        size_t count = 0;
        const TShapeRun *runs = nullptr;
        int origin = 0;
        if (low >= ShapeMargin && high < FSize.height() - ShapeMargin) {
            runs = shapes.Free(ratio, dx, b.Y - a.Y, count);
            origin = a.Y * ratio;
        } else {
            runs = shapes.Cut(ratio, FSize.height(), dx, a.Y, b.Y, count);
        }
        const quint32 value = color | 0xFF000000u;
        for (size_t k = 0; k < count; ++k) {
            const int top = qMax(runs[k].Top + origin, 0);
            const int bottom = qMin(runs[k].Bottom + origin, height);
            if (top >= bottom)
                continue;
            const size_t slot = size_t((start + runs[k].Column) & (ring - 1));
            std::fill(pixels.data() + slot * size_t(height) + top, pixels.data() + slot * size_t(height) + bottom,
                      value);
            tops[slot] = qMin(tops[slot], top);
            bottoms[slot] = qMax(bottoms[slot], bottom);
        }
    }
    pass(done == LLONG_MIN ? 0 : done + ring);
}

const QImage &THiddenImage::ScaledTo(const QSize &size) const
{
    if (IsEmpty()) {
        static const QImage none;
        return none;
    }
    if (!FScaled.isNull() && FScaledSerial == FSerial && FScaledSize == size)
        return FScaled;
    TStretchAnd stretch(QSize(Device(FSize.width()), Device(FSize.height())),
                        QSize(Device(size.width()), Device(size.height())), std::move(FScaled));
    if (ByShapes())
        ScaleByShapes(stretch);
    else
        ScaleByStrips(stretch);
    FScaled = stretch.TakeResult();
    FScaled.setDevicePixelRatio(FRatio);
    FScaledSerial = FSerial;
    FScaledSize = size;
    return FScaled;
}
