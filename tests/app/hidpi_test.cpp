// The chart at a device pixel ratio of 2 (this program runs with
// QT_SCALE_FACTOR=2): curves and lines are drawn at the screen's resolution,
// one device pixel wide, not drawn at 1 and enlarged.

#include "app/chart/paint_box.h"
#include "ui/tab_strip.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QPixmap>
#include <gtest/gtest.h>

using apptest::TTestForm;
using apptest::UtcMs;

namespace {

const QColor Aqua(0, 255, 255);
const QColor Black(0, 0, 0);

// Rows of one column that hold the colour.
std::vector<int> RowsOf(const QImage &image, int x, const QColor &colour)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == colour)
            rows.push_back(y);
    return rows;
}

} // namespace

TEST(ChartRatio2, CurvesAreOneDevicePixelWide)
{
    // 300 s at 140 bpm (zone 2, aqua, without a profile) and a flat track at
    // 100 m, spread far enough to check the box.
    const qint64 begin = UtcMs(2016, 6, 13, 7, 0, 0);
    QString sql = testdb::Event(begin, 300);
    for (int i = 0; i < 300; ++i) {
        sql += testdb::Hr(begin + i * 1000LL, 140);
        sql += testdb::Gps(begin + i * 1000LL, 9.5 + 0.05 * i / 300.0, 48.1, 100);
    }
    TTestForm f;
    f.Start(testdb::Create(sql));
    ASSERT_EQ(f.PB_Puls->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
    ASSERT_TRUE(f.CheckBox1->isChecked());

    // Logical column 150 lies on both curves, away from the labels.
    const int x = 2 * 150;
    f.CheckBox1->setChecked(false);
    QImage chart = f.PB_Puls->grab().toImage();
    ASSERT_EQ(chart.size(), 2 * f.PB_Puls->size());
    // Heart rate 140 lies at 192 - 140 + 50 = 102 logical pixels.
    EXPECT_EQ(RowsOf(chart, x, Aqua), std::vector<int>{2 * 102});

    // The altitude curve: 192 - trunc((100 - 30) * 162 / 100) = 79.
    f.CheckBox1->setChecked(true);
    chart = f.PB_Puls->grab().toImage();
    EXPECT_EQ(RowsOf(chart, x, Black), std::vector<int>{2 * 79});
    EXPECT_EQ(RowsOf(chart, x, Aqua), std::vector<int>{2 * 102});
}

// On a screen narrower than the window at this scale (1600 pixels at
// QT_SCALE_FACTOR=2 are 800 of the window's), the window starts within the
// screen and its minimum size doesn't hold it wider.
TEST(ChartRatio2, TheWindowFitsANarrowScreen)
{
    TTestForm f;
    ASSERT_EQ(f.devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
    const QRect screen(0, 0, 1600 / 2, 900 / 2);
    f.FitIntoScreen(screen);
    f.Start(testdb::Create(testdb::Event(UtcMs(2016, 6, 13, 7, 0, 0), 600)));
    EXPECT_LE((f.width() + 16) * 2, 1600);
    EXPECT_LE((f.minimumWidth() + 16) * 2, 1600);
    // The profile line ends before "TCX Export".
    EXPECT_LT(f.Label1->geometry().right(), f.Button5->x());
}

// Taller than designed, at this ratio too: the curve at the row its mapping
// gives for the chart's height, one device pixel high, as are the zone
// lines.
TEST(ChartRatio2, TallerThanDesignedLinesStayOneDevicePixel)
{
    const qint64 begin = UtcMs(2016, 6, 13, 7, 0, 0);
    QString sql = testdb::Event(begin, 300);
    for (int i = 0; i < 300; ++i)
        sql += testdb::Hr(begin + i * 1000LL, 140);
    TTestForm f;
    f.resize(1000, 700);
    f.Start(testdb::Create(sql));
    ASSERT_EQ(f.PB_Puls->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
    ASSERT_TRUE(apptest::WaitFor([&] { return f.PB_Puls->height() > 192; }));
    const int h = f.PB_Puls->height();
    const QImage chart = f.PB_Puls->grab().toImage();
    ASSERT_EQ(chart.size(), 2 * f.PB_Puls->size());
    const int y = int(double(h) - 90.0 * double(h) / 192.0);
    EXPECT_EQ(RowsOf(chart, 2 * 150, Aqua), std::vector<int>{2 * y});
    // Zone 5's line (203 bpm, red) in one device row.
    const int red = int(double(h) - 153.0 * double(h) / 192.0);
    int rows = 0;
    for (int row = 2 * red - 3; row <= 2 * red + 3; ++row) {
        bool any = false;
        for (int x = 600; x < 1000; ++x)
            any = any || chart.pixelColor(x, row) == QColor(255, 0, 0);
        rows += any ? 1 : 0;
    }
    EXPECT_EQ(rows, 1);
}
