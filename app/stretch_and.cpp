/*
 * Maps each target column and row to a half-open span of source indexes, then ANDs all source
 * pixels inside both spans into one target pixel. SpanStarts supplies the spans where an axis
 * shrinks; a growing or equal axis repeats single source indexes. The axes are decided separately,
 * so an image can shrink in width and grow in height.
 */
#include "app/stretch_and.h"

#include <vector>

namespace {

// For each target index the first source index it covers and the one after
// its last; every target index covers at least one source index.
std::vector<int> SpanStarts(int sourceLength, int targetLength)
{
    std::vector<int> starts(static_cast<size_t>(targetLength) + 1);
    // Five source columns on three targets give the starts 0, 1, 3, 5, hence the spans [0, 1), [1,
    // 3) and [3, 5). The product is taken in 64 bits because two int lengths can overflow 32.
    for (int t = 0; t <= targetLength; ++t)
        starts[size_t(t)] = int(qint64(t) * sourceLength / targetLength);
    // An empty span would leave its target pixel white, whatever the source holds.
    for (int t = 0; t < targetLength; ++t) {
        if (starts[size_t(t) + 1] <= starts[size_t(t)])
            starts[size_t(t) + 1] = starts[size_t(t)] + 1;
    }
    return starts;
}

} // namespace

QImage StretchAnd(const QImage &source, const QSize &size)
{
    if (source.isNull() || size.isEmpty())
        return QImage();
    const QImage src = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    const int sw = src.width();
    const int sh = src.height();
    const int tw = size.width();
    const int th = size.height();
    QImage target(size, QImage::Format_RGB32);

    // Columns: a target column covers the source columns [x0, x1) when the
    // image shrinks, and exactly one source column when it grows.
    std::vector<int> colFrom(static_cast<size_t>(tw)), colTo(static_cast<size_t>(tw));
    if (tw < sw) {
        const std::vector<int> starts = SpanStarts(sw, tw);
        for (int x = 0; x < tw; ++x) {
            colFrom[size_t(x)] = qMin(starts[size_t(x)], sw - 1);
            colTo[size_t(x)] = qMin(qMax(starts[size_t(x) + 1], colFrom[size_t(x)] + 1), sw);
        }
    } else {
        for (int x = 0; x < tw; ++x) {
            // Two source columns on five targets give 0, 0, 0, 1, 1.
            colFrom[size_t(x)] = int(qint64(x) * sw / tw);
            colTo[size_t(x)] = colFrom[size_t(x)] + 1;
        }
    }
    std::vector<int> rowFrom(static_cast<size_t>(th)), rowTo(static_cast<size_t>(th));
    if (th < sh) {
        const std::vector<int> starts = SpanStarts(sh, th);
        for (int y = 0; y < th; ++y) {
            rowFrom[size_t(y)] = qMin(starts[size_t(y)], sh - 1);
            rowTo[size_t(y)] = qMin(qMax(starts[size_t(y) + 1], rowFrom[size_t(y)] + 1), sh);
        }
    } else {
        for (int y = 0; y < th; ++y) {
            rowFrom[size_t(y)] = int(qint64(y) * sh / th);
            rowTo[size_t(y)] = rowFrom[size_t(y)] + 1;
        }
    }

    std::vector<quint32> line(static_cast<size_t>(tw));
    for (int y = 0; y < th; ++y) {
        // All bits set is the neutral start for the AND.
        std::fill(line.begin(), line.end(), 0xFFFFFFFFu);
        for (int sy = rowFrom[size_t(y)]; sy < rowTo[size_t(y)]; ++sy) {
            const auto *in = reinterpret_cast<const quint32 *>(src.constScanLine(sy));
            for (int x = 0; x < tw; ++x) {
                quint32 value = line[size_t(x)];
                // Colours combine bit by bit: pure red and pure blue give black.
                for (int sx = colFrom[size_t(x)]; sx < colTo[size_t(x)]; ++sx)
                    value &= in[sx];
                line[size_t(x)] = value;
            }
        }
        auto *out = reinterpret_cast<quint32 *>(target.scanLine(y));
        // The top byte of an RGB32 pixel is kept at 0xFF.
        for (int x = 0; x < tw; ++x)
            out[x] = line[size_t(x)] | 0xFF000000u;
    }
    return target;
}
