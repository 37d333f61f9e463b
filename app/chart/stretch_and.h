#pragma once

// Scales an RGB32 image to another size the way a black-on-white stretch
// does: enlarging repeats pixels, reducing combines all source pixels that
// fall on one target pixel with a bitwise AND, so that a thin dark curve on a
// white ground stays visible however far it is compressed.
//
// The AND doesn't care in which order or in how many pieces the source
// pixels come: TStretchAnd takes the source in strips of columns, so a
// source far wider than the screen never has to exist as one image.

#include <QImage>
#include <QSize>
#include <utility>
#include <vector>

// Blackens the pixels of target (RGB32) where overlay is dark, a gray value
// (qGray) below 128, and leaves the others: what converting the overlay to
// one bit per pixel by threshold and ANDing it onto the target gives, in one
// pass and without the copies. Images of other sizes meet in their common
// top-left part, pixel for pixel.
void AndDarkPixels(QImage &target, const QImage &overlay);

class TStretchAnd
{
public:
    // Starts a white target of targetSize for a source of sourceSize. The
    // target takes the pixels of spare when it has that size and format and
    // is no one else's: a chart scaled anew keeps its memory.
    TStretchAnd(const QSize &sourceSize, const QSize &targetSize, QImage spare = QImage());

    // Combines the source columns [first, last) into the target. strip holds
    // source column x at x - stripLeft and all source rows (RGB32).
    void Add(const QImage &strip, int stripLeft, int first, int last);

    // Combines source column x, whose rows [top, bottom) are pixels[0] to
    // pixels[bottom - top - 1] and whose other rows are white. Fastest with
    // the columns in ascending order.
    void AndColumn(int x, const quint32 *pixels, int top, int bottom);

    // The target handed over; the scaler is done.
    QImage TakeResult() { return std::move(FTarget); }

private:
    QSize FSource;
    QImage FTarget;
    // Target column t takes the source columns [FColFrom[t], FColTo[t]),
    // target row y the source rows [FRowFrom[y], FRowTo[y]).
    std::vector<int> FColFrom, FColTo, FRowFrom, FRowTo;
    // Source row y lies in the target rows [FRowTargets[y], FRowTargets[y + 1])
    // of FRowList; made at the first AndColumn.
    std::vector<int> FRowTargets, FRowList;
    // The first target column whose span ends after source column FCursorX.
    int FColCursor = 0;
    int FCursorX = 0;
};
