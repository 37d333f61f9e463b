#include "app/hidden_image.h"

#include "app/stretch_and.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <algorithm>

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
    FPenColor = 0xFF000000u;
    FScaled = QImage();
    Changed();
}

void THiddenImage::Changed() { ++FSerial; }

void THiddenImage::Add(int x, int y, QRgb color)
{
    if (!FPoints.empty() && x < FPoints.back().X)
        FAscending = false;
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

const QImage &THiddenImage::ScaledTo(const QSize &size) const
{
    if (IsEmpty()) {
        FScaled = QImage();
        return FScaled;
    }
    if (!FScaled.isNull() && FScaledSerial == FSerial && FScaledSize == size)
        return FScaled;
    TStretchAnd stretch(QSize(Device(FSize.width()), Device(FSize.height())),
                        QSize(Device(size.width()), Device(size.height())));
    for (int first = 0; first < FSize.width(); first += StripColumns) {
        const int last = qMin(first + StripColumns, FSize.width());
        int left = 0;
        // A strip without lines is white, and white leaves the AND as it is.
        if (RenderStrip(first, last, left))
            stretch.Add(FStrip, Device(left), Device(first), Device(last));
    }
    FStrip = QImage();
    FScaled = stretch.Result();
    FScaled.setDevicePixelRatio(FRatio);
    FScaledSerial = FSerial;
    FScaledSize = size;
    return FScaled;
}
