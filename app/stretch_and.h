#pragma once

// Scales an RGB32 image to another size the way a black-on-white stretch
// does: enlarging repeats pixels, reducing combines all source pixels that
// fall on one target pixel with a bitwise AND, so that a thin dark curve on a
// white ground stays visible however far it is compressed.

#include <QImage>
#include <QSize>

QImage StretchAnd(const QImage &source, const QSize &size);
