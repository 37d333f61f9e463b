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
        FScaled = StretchAnd(Picture, size);
        FScaledKey = Picture.cacheKey();
        FScaledSize = size;
    }
    return FScaled;
}
