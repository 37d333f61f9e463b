/*
 * Scales by span tables: the constructor works out which source columns and rows each target
 * column and row covers, and fills the target with white. Add then takes whole strips and
 * AndColumn single columns; both AND into the same target through the same tables, so their calls
 * may come in any order until TakeResult moves the image out. AndDarkPixels stands apart and lays
 * one finished image over another.
 */
#include "app/chart/stretch_and.h"

#include <algorithm>
#include <utility>

namespace {

// For each target index the first source index it covers and the one after
// its last; every target index covers at least one source index.
std::vector<int> SpanStarts(int sourceLength, int targetLength)
{
    std::vector<int> starts(static_cast<size_t>(targetLength) + 1);
    // The product is taken in 64 bits, since a long event's column count times a target width can
    // pass the range of int. Source 10 to target 4 gives the starts 0, 2, 5, 7, 10.
    for (int t = 0; t <= targetLength; ++t)
        starts[size_t(t)] = int(qint64(t) * sourceLength / targetLength);
    for (int t = 0; t < targetLength; ++t) {
        if (starts[size_t(t) + 1] <= starts[size_t(t)])
            starts[size_t(t) + 1] = starts[size_t(t)] + 1;
    }
    return starts;
}

// A target index covers the source indices [from, to) when the length
// shrinks, and exactly one source index when it grows.
void Spans(int sourceLength, int targetLength, std::vector<int> &from, std::vector<int> &to)
{
    from.resize(size_t(targetLength));
    to.resize(size_t(targetLength));
    // Shrinking 10 to 4 gives the spans [0,2), [2,5), [5,7), [7,10), which leave no source index
    // out, so no thin line is lost.
    if (targetLength < sourceLength) {
        const std::vector<int> starts = SpanStarts(sourceLength, targetLength);
        for (int t = 0; t < targetLength; ++t) {
            from[size_t(t)] = qMin(starts[size_t(t)], sourceLength - 1);
            to[size_t(t)] = qMin(qMax(starts[size_t(t) + 1], from[size_t(t)] + 1), sourceLength);
        }
    } else {
        // Enlarging 3 to 7 picks the source indices 0, 0, 0, 1, 1, 2, 2; equal lengths map each
        // index to itself.
        for (int t = 0; t < targetLength; ++t) {
            from[size_t(t)] = int(qint64(t) * sourceLength / targetLength);
            to[size_t(t)] = from[size_t(t)] + 1;
        }
    }
}

} // namespace

TStretchAnd::TStretchAnd(const QSize &sourceSize, const QSize &targetSize, QImage spare) : FSource(sourceSize)
{
    // The target stays null here, which Add and AndColumn test before they touch the tables.
    if (sourceSize.isEmpty() || targetSize.isEmpty())
        return;
    // A spare still shared with another QImage would be copied on the first write, so the caller
    // has to move its image in for the memory to be reused.
    if (spare.size() == targetSize && spare.format() == QImage::Format_RGB32 && spare.isDetached())
        FTarget = std::move(spare);
    else
        FTarget = QImage(targetSize, QImage::Format_RGB32);
    // A reused spare may still carry a screen's ratio; the scaling counts plain pixels.
    FTarget.setDevicePixelRatio(1.0);
    // White has all bits set, so the first AND yields the source pixel itself.
    FTarget.fill(0xFFFFFFFFu);
    Spans(sourceSize.width(), targetSize.width(), FColFrom, FColTo);
    Spans(sourceSize.height(), targetSize.height(), FRowFrom, FRowTo);
}

void TStretchAnd::Add(const QImage &strip, int stripLeft, int first, int last)
{
    if (FTarget.isNull())
        return;
    first = qMax(first, 0);
    last = qMin(last, FSource.width());
    if (first >= last)
        return;
    const QImage src = strip.format() == QImage::Format_RGB32 ? strip : strip.convertToFormat(QImage::Format_RGB32);
    // The target columns whose spans meet [first, last); the spans ascend.
    const int t0 = int(std::upper_bound(FColTo.begin(), FColTo.end(), first) - FColTo.begin());
    // With the spans of 10 to 4 and the columns [2, 6), t0 is 1 and t1 is 3.
    const int t1 = int(std::lower_bound(FColFrom.begin(), FColFrom.end(), last) - FColFrom.begin());
    if (t0 >= t1)
        return;
    const int th = FTarget.height();
    for (int y = 0; y < th; ++y) {
        auto *out = reinterpret_cast<quint32 *>(FTarget.scanLine(y));
        for (int sy = FRowFrom[size_t(y)]; sy < FRowTo[size_t(y)]; ++sy) {
            const auto *in = reinterpret_cast<const quint32 *>(src.constScanLine(sy));
            for (int t = t0; t < t1; ++t) {
                quint32 value = out[t];
                // A span may straddle two strips: [5,7) takes only column 5 from a strip ending at
                // 6. The partial AND stays in the target and the next strip completes it.
                const int to = qMin(FColTo[size_t(t)], last);
                for (int sx = qMax(FColFrom[size_t(t)], first); sx < to; ++sx)
                    value &= in[sx - stripLeft];
                out[t] = value;
            }
        }
    }
}

void TStretchAnd::AndColumn(int x, const quint32 *pixels, int top, int bottom)
{
    if (FTarget.isNull() || x < 0 || x >= FSource.width())
        return;
    const int sh = FSource.height();
    // Turns the row spans round, from source row to target rows, once for all columns. Two rows
    // enlarged to four give FRowTargets 0, 2, 4 and FRowList 0, 1, 2, 3.
    if (FRowTargets.empty()) {
        // Counted per source row, then listed in ascending target rows.
        const int th = FTarget.height();
        FRowTargets.assign(size_t(sh) + 1, 0);
        for (int t = 0; t < th; ++t) {
            for (int sy = FRowFrom[size_t(t)]; sy < FRowTo[size_t(t)]; ++sy)
                ++FRowTargets[size_t(sy) + 1];
        }
        for (int sy = 0; sy < sh; ++sy)
            FRowTargets[size_t(sy) + 1] += FRowTargets[size_t(sy)];
        FRowList.resize(size_t(FRowTargets[size_t(sh)]));
        // A copy of the starts serves as write positions, so that FRowTargets itself stays intact
        // for the lookups below.
        std::vector<int> next(FRowTargets.begin(), FRowTargets.end() - 1);
        for (int t = 0; t < th; ++t) {
            for (int sy = FRowFrom[size_t(t)]; sy < FRowTo[size_t(t)]; ++sy)
                FRowList[size_t(next[size_t(sy)]++)] = t;
        }
    }
    top = qMax(top, 0);
    bottom = qMin(bottom, sh);
    if (top >= bottom)
        return;
    // The target columns whose spans hold x: [FColCursor, t1).
    const int tw = FTarget.width();
    // The cursor only moves forward, so a column left of the previous one starts the search over.
    if (x < FCursorX)
        FColCursor = 0;
    FCursorX = x;
    while (FColCursor < tw && FColTo[size_t(FColCursor)] <= x)
        ++FColCursor;
    // Enlarged, one source column fills several target columns: for 3 to 7, x = 1 gives the range
    // [3, 5).
    int t1 = FColCursor;
    while (t1 < tw && FColFrom[size_t(t1)] <= x)
        ++t1;
    if (FColCursor >= t1)
        return;
    // Fetched once per column, as bits() checks for sharing at each call; the stride counts
    // pixels, to match the pointer's type.
    auto *bits = reinterpret_cast<quint32 *>(FTarget.bits());
    const qsizetype stride = FTarget.bytesPerLine() / qsizetype(sizeof(quint32));
    for (int sy = top; sy < bottom; ++sy) {
        const quint32 value = pixels[sy - top];
        if (value == 0xFFFFFFFFu)
            continue;
        for (int i = FRowTargets[size_t(sy)]; i < FRowTargets[size_t(sy) + 1]; ++i) {
            quint32 *row = bits + qsizetype(FRowList[size_t(i)]) * stride;
            for (int t = FColCursor; t < t1; ++t)
                row[t] &= value;
        }
    }
}

void AndDarkPixels(QImage &target, const QImage &overlay)
{
    if (target.isNull() || overlay.isNull())
        return;
    if (target.format() != QImage::Format_RGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    const QImage source = overlay.format() == QImage::Format_RGB32 ? overlay
                                                                     : overlay.convertToFormat(QImage::Format_RGB32);
    const int width = qMin(target.width(), source.width());
    const int height = qMin(target.height(), source.height());
    // If overlay shares target's pixels, source still holds a reference to them, so scanLine gives
    // target a copy of its own before the first write.
    for (int y = 0; y < height; ++y) {
        // Two images: the rows never overlap.
        quint32 *__restrict out = reinterpret_cast<quint32 *>(target.scanLine(y));
        const quint32 *__restrict in = reinterpret_cast<const quint32 *>(source.constScanLine(y));
        // qGray without branches, so that the loop runs on several pixels at once.
        for (int x = 0; x < width; ++x) {
            const quint32 p = in[x];
            // The weights add up to 32, so white stays 255. Pure red gives 255 * 11 / 32 = 87 and
            // blackens, yellow gives 215 and leaves the target as it is.
            const quint32 gray = (((p >> 16) & 0xFFu) * 11 + ((p >> 8) & 0xFFu) * 16 + (p & 0xFFu) * 5) / 32;
            out[x] = gray < 128 ? 0xFF000000u : out[x];
        }
    }
}
