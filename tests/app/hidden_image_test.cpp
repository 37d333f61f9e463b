// The chart's hidden images keep the lines drawn into them and render them a
// strip of columns at a time. What the paint box shows must be exactly what
// one image as wide as the curve, drawn with a painter and scaled in one
// piece, showed: the reference below is that way, kept here as it was.

#include "app/chart/hidden_image.h"
#include "app/chart/stretch_and.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// --- the reference: the whole picture as pixels ---------------------------

QImage ReferenceStretchAnd(const QImage &source, const QSize &size)
{
    const auto spanStarts = [](int sourceLength, int targetLength) {
        std::vector<int> starts(static_cast<size_t>(targetLength) + 1);
        for (int t = 0; t <= targetLength; ++t)
            starts[size_t(t)] = int(qint64(t) * sourceLength / targetLength);
        for (int t = 0; t < targetLength; ++t) {
            if (starts[size_t(t) + 1] <= starts[size_t(t)])
                starts[size_t(t) + 1] = starts[size_t(t)] + 1;
        }
        return starts;
    };
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    const int sw = src.width(), sh = src.height(), tw = size.width(), th = size.height();
    QImage target(size, QImage::Format_RGB32);
    std::vector<int> colFrom(static_cast<size_t>(tw)), colTo(static_cast<size_t>(tw)), rowFrom(static_cast<size_t>(th)),
        rowTo(static_cast<size_t>(th));
    const auto spans = [&](int s, int t, std::vector<int> &from, std::vector<int> &to) {
        if (t < s) {
            const std::vector<int> starts = spanStarts(s, t);
            for (int i = 0; i < t; ++i) {
                from[size_t(i)] = qMin(starts[size_t(i)], s - 1);
                to[size_t(i)] = qMin(qMax(starts[size_t(i) + 1], from[size_t(i)] + 1), s);
            }
        } else {
            for (int i = 0; i < t; ++i) {
                from[size_t(i)] = int(qint64(i) * s / t);
                to[size_t(i)] = from[size_t(i)] + 1;
            }
        }
    };
    spans(sw, tw, colFrom, colTo);
    spans(sh, th, rowFrom, rowTo);
    std::vector<quint32> line(static_cast<size_t>(tw));
    for (int y = 0; y < th; ++y) {
        std::fill(line.begin(), line.end(), 0xFFFFFFFFu);
        for (int sy = rowFrom[size_t(y)]; sy < rowTo[size_t(y)]; ++sy) {
            const auto *in = reinterpret_cast<const quint32 *>(src.constScanLine(sy));
            for (int x = 0; x < tw; ++x) {
                quint32 value = line[size_t(x)];
                for (int sx = colFrom[size_t(x)]; sx < colTo[size_t(x)]; ++sx)
                    value &= in[sx];
                line[size_t(x)] = value;
            }
        }
        auto *out = reinterpret_cast<quint32 *>(target.scanLine(y));
        for (int x = 0; x < tw; ++x)
            out[x] = line[size_t(x)] | 0xFF000000u;
    }
    return target;
}

struct TCurve
{
    int Width;
    std::vector<int> X;
    std::vector<int> Y;
    std::vector<QRgb> Color;
};

// The loaders' walk: the first sample moves the pen, each further one draws
// a line to it in its own colour, one column to the right.
QImage ReferencePicture(const TCurve &curve, qreal ratio)
{
    QImage image(qRound(curve.Width * ratio), qRound(192 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter canvas(&image);
    QPoint position;
    for (size_t i = 0; i < curve.Y.size(); ++i) {
        QPen pen(QColor::fromRgb(curve.Color[i]));
        pen.setWidth(1);
        pen.setCosmetic(true);
        canvas.setPen(pen);
        const QPoint point(curve.X[i], curve.Y[i]);
        if (i > 0)
            canvas.drawLine(position, point);
        position = point;
    }
    return image;
}

void Draw(THiddenImage &image, const TCurve &curve, qreal ratio)
{
    image.NewPicture(curve.Width, 192, ratio);
    for (size_t i = 0; i < curve.Y.size(); ++i) {
        image.SetPenColor(curve.Color[i]);
        if (i == 0)
            image.MoveTo(curve.X[i], curve.Y[i]);
        else
            image.LineTo(curve.X[i], curve.Y[i]);
    }
}

// A heart-rate-like walk with jumps, runs of equal values, points far above
// and below the picture, and zone colours; or an altitude-like black one.
// Sample i in column i + 1, or spread over the width as a zoomed span of
// fewer samples than columns is.
TCurve MakeCurve(int samples, int clientWidth, unsigned seed, bool coloured, bool spread = false)
{
    std::mt19937 random(seed);
    const QRgb colours[] = {qRgb(192, 192, 192), qRgb(0, 255, 255), qRgb(0, 255, 0), qRgb(255, 165, 0),
                            qRgb(255, 0, 0)};
    TCurve curve{qMax(clientWidth, samples), {}, {}, {}};
    int y = 90;
    for (int i = 0; i < samples; ++i) {
        const unsigned r = random() % 100;
        if (r < 3)
            y = int(random() % 600) - 200; // a jump, maybe out of the picture
        else if (r < 5)
            y = (r == 3 ? -1000000 : 1000000);
        else if (r < 60)
            y += int(random() % 7) - 3;
        if (y < -1000000 || y > 1000000)
            y = 90;
        curve.X.push_back(spread ? int((2 * qint64(i) + 1) * curve.Width / (2 * qint64(samples))) : i + 1);
        curve.Y.push_back(y);
        curve.Color.push_back(coloured ? colours[(y < 0 ? 0 : y) / 40 % 5] : qRgb(0, 0, 0));
    }
    return curve;
}

} // namespace

TEST(HiddenImage, StripsGiveThePixelsOfTheWholePicture)
{
    // Also on screens with two device pixels per pixel, where a line of the
    // chart is drawn one device pixel wide.
    // Spread: fewer samples than columns, over the whole width (steps of
    // several columns).
    const struct {
        int samples, clientWidth;
        qreal ratio;
        bool spread;
    } cases[] = {{1, 907, 1, false},     {2, 907, 1, false},     {50, 907, 1, false},    {907, 907, 1, false},
                 {908, 907, 1, false},   {3000, 907, 1, false},  {4099, 907, 1, false},  {20000, 1200, 1, false},
                 {86400, 907, 1, false}, {2, 907, 2, false},     {50, 907, 2, false},    {908, 907, 2, false},
                 {4099, 907, 2, false},  {20000, 1200, 2, false}, {10, 907, 1, true},    {120, 907, 1, true},
                 {400, 907, 1, true},    {700, 907, 2, true}};
    const QSize sizes[] = {{907, 192}, {864, 192}, {1814, 384}, {60, 192}, {3001, 192}, {907, 96}};
    unsigned seed = 1;
    for (const auto &c : cases) {
        for (const bool coloured : {true, false}) {
            const TCurve curve = MakeCurve(c.samples, c.clientWidth, seed++, coloured, c.spread);
            const QImage whole = ReferencePicture(curve, c.ratio);
            THiddenImage image;
            Draw(image, curve, c.ratio);
            ASSERT_EQ(image.Size(), QSize(curve.Width, 192));
            for (const QSize &size : sizes) {
                ASSERT_EQ(image.ScaledTo(size), ReferenceStretchAnd(whole, size * c.ratio))
                    << c.samples << " samples onto " << size.width() << " x " << size.height() << " at " << c.ratio;
            }
            // Columns cut anywhere, also inside a line.
            for (const int left : {0, 1, c.samples / 3, qMax(0, curve.Width - 5)}) {
                const int width = qMin(77, curve.Width - left);
                const int r = int(c.ratio);
                ASSERT_EQ(image.Render(left, width), whole.copy(left * r, 0, width * r, 192 * r))
                    << c.samples << " at " << left;
            }
        }
    }
}

TEST(HiddenImage, CachesTheScaledCopyUntilThePictureChanges)
{
    THiddenImage image;
    EXPECT_TRUE(image.ScaledTo(QSize(100, 192)).isNull());
    image.NewPicture(300, 192);
    image.MoveTo(1, 10);
    image.LineTo(2, 10);
    const qint64 key = image.ScaledTo(QSize(100, 192)).cacheKey();
    EXPECT_EQ(image.ScaledTo(QSize(100, 192)).cacheKey(), key);
    image.LineTo(3, 150);
    EXPECT_NE(image.ScaledTo(QSize(100, 192)).cacheKey(), key);
    const QImage drawn = image.ScaledTo(QSize(100, 192));
    EXPECT_TRUE(drawn.pixel(0, 80) == qRgb(0, 0, 0) || drawn.pixel(1, 80) == qRgb(0, 0, 0));
    image.NewPicture(300, 192); // a new blank picture
    QImage white(100, 192, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(image.ScaledTo(QSize(100, 192)), white);
    image.Clear();
    EXPECT_TRUE(image.ScaledTo(QSize(100, 192)).isNull());
}

// The chart lays the altitude curve over the pulse picture as a one-bit
// image ANDed onto it; the one pass must give exactly those pixels, also for
// grays on either side of the threshold and for images of other sizes.
TEST(AndDarkPixels, GivesWhatTheOneBitConversionAndTheRasterAndGive)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> channel(0, 255);
    std::uniform_int_distribution<int> nearGray(120, 135);
    const QSize sizes[][2] = {{{61, 17}, {61, 17}}, {{61, 17}, {40, 30}}, {{8, 8}, {70, 5}}};
    for (const auto &pair : sizes) {
        QImage target(pair[0], QImage::Format_RGB32);
        QImage overlay(pair[1], QImage::Format_RGB32);
        for (QImage *image : {&target, &overlay}) {
            for (int y = 0; y < image->height(); ++y) {
                for (int x = 0; x < image->width(); ++x) {
                    const bool gray = (x + y) % 3 == 0;
                    const int v = nearGray(random);
                    image->setPixel(x, y, gray ? qRgb(v, v, v)
                                               : qRgb(channel(random), channel(random), channel(random)));
                }
            }
        }
        QImage expected = target;
        {
            const QImage mono = overlay.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly)
                                    .convertToFormat(QImage::Format_RGB32);
            QPainter combine(&expected);
            combine.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            combine.drawImage(0, 0, mono);
        }
        AndDarkPixels(target, overlay);
        EXPECT_EQ(target, expected) << pair[0].width() << "x" << pair[0].height();
    }
}
