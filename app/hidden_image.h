#pragma once

// An image that is never shown: the chart draws its curves into two of these
// once per load and scales them onto the paint box. Tag is the first-point
// flag of the drawing walk. The scaled copy is kept until the picture or the
// target size changes, so a paint only copies pixels.

#include <QImage>
#include <QSize>

class THiddenImage
{
public:
    QImage Picture;
    int Tag = 0;

    // Picture scaled to size (see StretchAnd), in pixels of the chart: a
    // picture with a device pixel ratio is scaled to size times the ratio
    // and carries the ratio. A null image while the picture is empty.
    const QImage &ScaledTo(const QSize &size) const;

private:
    mutable QImage FScaled;
    mutable qint64 FScaledKey = 0;
    mutable QSize FScaledSize;
};
