#include "app/hidden_image.h"

#include "app/stretch_and.h"

const QImage &THiddenImage::ScaledTo(const QSize &size) const
{
    if (Picture.isNull()) {
        FScaled = QImage();
        FScaledKey = 0;
        return FScaled;
    }
    if (FScaled.isNull() || FScaledKey != Picture.cacheKey() || FScaledSize != size) {
        // A picture with several device pixels per pixel is scaled to as
        // many device pixels and keeps its ratio, so that it is painted 1:1.
        const qreal ratio = Picture.devicePixelRatio();
        FScaled = StretchAnd(Picture, ratio == 1.0 ? size : size * ratio);
        FScaled.setDevicePixelRatio(ratio);
        FScaledKey = Picture.cacheKey();
        FScaledSize = size;
    }
    return FScaled;
}
