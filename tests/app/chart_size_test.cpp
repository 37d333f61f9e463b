// The chart beyond its designed size: it fills the window below the
// summary, its curves and lines drawn for its real height; the time axis
// under it; and the chart without a database.

#include "app/chart/chart_axis.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"

#include <QImage>
#include <gtest/gtest.h>

using apptest::TTestForm;
using apptest::UtcMs;

namespace {

const qint64 Begin = UtcMs(2016, 6, 13, 7, 0, 0);
const QColor Aqua(0, 255, 255);
const QColor Silver(192, 192, 192);
const QColor Fuchsia(255, 0, 255);
const QColor Red(255, 0, 0);

std::vector<int> RowsOf(const QImage &image, int x, const QColor &colour)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == colour)
            rows.push_back(y);
    return rows;
}

bool RowHasColour(const QImage &image, int y, int x0, int x1, const QColor &colour)
{
    for (int x = x0; x < x1; ++x)
        if (image.pixelColor(x, y) == colour)
            return true;
    return false;
}

// Heart rates every `step` seconds from Begin, without a profile (HRmax
// 226: zone 2 from 135, zone 4 from 180, zone 5 from 203).
QString Pulses(int count, int puls, int step = 1)
{
    QString sql = testdb::Event(Begin, double(count) * step);
    for (int i = 0; i < count; ++i)
        sql += testdb::Hr(Begin + qint64(i) * step * 1000, puls);
    return sql;
}

QStringList Labels(const TTestForm &f)
{
    QStringList labels;
    for (const TAxisTick &tick : f.Chart->Axis()->Ticks())
        labels << tick.Label;
    return labels;
}

} // namespace

TEST(ChartSize, FillsTheWindowBelowTheSummaryAndDrawsForItsHeight)
{
    TTestForm f;
    f.resize(1600, 1000);
    f.Start(testdb::Create(Pulses(300, 146)));
    ASSERT_TRUE(apptest::WaitFor([&] { return f.PB_Puls->width() == 1600; }));
    // All the width, and all the height between the summary and the bands
    // under the chart (axis, span line, 4 pixels, status line).
    EXPECT_EQ(f.PB_Puls->mapTo(&f, QPoint(0, 0)), QPoint(0, 257));
    const int bands = f.Chart->Axis()->height() + f.ChartZoom->Line()->height() + 4 + f.StatusLine->height();
    EXPECT_EQ(257 + f.PB_Puls->height() + bands, f.height());
    const int h = f.PB_Puls->height();
    ASSERT_GT(h, 600);
    // The summary's dividing lines span the group.
    for (const char *name : {"Bevel1", "Bevel2"})
        EXPECT_EQ(apptest::Control<QFrame>(f, name)->geometry().right(), 1600 - 9) << name;

    const QImage chart = f.PB_Puls->grab().toImage();
    ASSERT_EQ(chart.size(), QSize(1600, h));
    // 146 bpm lies halfway between 50 (the bottom) and 242 (the top): not
    // a 192-pixel picture stretched, but one line a pixel high.
    const int y = int(double(h) - 96.0 * double(h) / 192.0);
    EXPECT_EQ(RowsOf(chart, 150, Aqua), std::vector<int>{y});
    // The zone lines at their heart rates.
    for (const auto &[bpm, colour] : {std::pair{135, Silver}, std::pair{180, Fuchsia}, std::pair{203, Red}}) {
        const int row = int(double(h) - double(bpm - 50) * double(h) / 192.0);
        EXPECT_TRUE(RowHasColour(chart, row, 400, 500, colour)) << bpm;
        EXPECT_FALSE(RowHasColour(chart, row - 1, 400, 500, colour)) << bpm;
        EXPECT_FALSE(RowHasColour(chart, row + 1, 400, 500, colour)) << bpm;
    }

    // Back at the designed size the curve lies where the original chart
    // draws it: 192 - 146 + 50.
    f.resize(f.DesignSize());
    ASSERT_TRUE(apptest::WaitFor([&] { return f.PB_Puls->height() == 192; }));
    const QImage designed = f.PB_Puls->grab().toImage();
    EXPECT_EQ(RowsOf(designed, 150, Aqua), std::vector<int>{96});
}

TEST(ChartAxis, StepsAndLabels)
{
    const struct
    {
        qint64 Seconds;
        int Pixels;
        qint64 Step;
    } steps[] = {
        {90, 906, 10},   {600, 906, 120},  {1499, 906, 300},   {5400, 906, 600},
        {18000, 906, 3600}, {259200, 906, 43200}, {0, 906, 10}, {10, 1600, 10},
    };
    for (const auto &c : steps)
        EXPECT_EQ(TimeAxisStep(c.Seconds, c.Pixels), c.Step) << c.Seconds << " s on " << c.Pixels;
    EXPECT_EQ(ElapsedText(65, false), QStringLiteral("1:05"));
    EXPECT_EQ(ElapsedText(3600 * 5 + 60 * 7 + 30, true), QStringLiteral("5:07"));
    EXPECT_EQ(ElapsedText(3599, false), QStringLiteral("59:59"));
}

TEST(ChartAxis, FollowsTheEventAndTheZoom)
{
    // The whole event: 1500 s across 907 pixels, a tick every 5 minutes.
    TTestForm f;
    f.Start(testdb::Create(Pulses(1500, 140)));
    EXPECT_EQ(Labels(f).join(QLatin1Char(' ')), QStringLiteral("0:00 5:00 10:00 15:00 20:00"));
    const std::vector<TAxisTick> ticks = f.Chart->Axis()->Ticks();
    ASSERT_EQ(ticks.size(), 5u);
    // Sample i lies in column i + 1 of a picture 1500 columns wide, shown
    // on 907.
    EXPECT_EQ(ticks[0].X, 1);
    EXPECT_NEAR(ticks[1].X, 301 * 907 / 1500, 1);

    // A 90-second zoom: every 10 seconds, from the span's first sample.
    const qint64 from = Begin / 1000 + 600;
    f.ChartZoom->ZoomTo({from, from + 90});
    EXPECT_EQ(Labels(f).join(QLatin1Char(' ')),
              QStringLiteral("0:00 0:10 0:20 0:30 0:40 0:50 1:00 1:10 1:20 1:30"));
    f.ChartZoom->Reset();
    EXPECT_EQ(Labels(f).first(), QStringLiteral("0:00"));
    EXPECT_EQ(Labels(f).last(), QStringLiteral("20:00"));

    // Five hours (a sample every 10 s, the picture's last column beyond
    // the chart's edge): hours and minutes, every hour.
    TTestForm five;
    five.Start(testdb::Create(Pulses(1805, 140, 10)));
    EXPECT_EQ(Labels(five).join(QLatin1Char(' ')), QStringLiteral("0:00 1:00 2:00 3:00 4:00 5:00"));
}

TEST(ChartAxis, TallerThanDesignedAScaleOfHeartRatesJoinsTheZoneLabels)
{
    TTestForm f;
    f.resize(907, 900);
    f.Start(testdb::Create(Pulses(300, 146)));
    ASSERT_TRUE(apptest::WaitFor([&] { return f.PB_Puls->height() > 500; }));
    const QImage chart = f.PB_Puls->grab().toImage();
    const int h = f.PB_Puls->height();
    // A label at 100 bpm, left of the curve, where no zone label is.
    const int y = int(double(h) - 50.0 * double(h) / 192.0);
    bool inked = false;
    for (int row = y - 4; row <= y + 4; ++row)
        for (int x = 1; x < 20; ++x)
            inked = inked || qGray(chart.pixel(x, row)) < 200;
    EXPECT_TRUE(inked);
    // None at the designed height: the chart stays as it was.
    f.resize(f.DesignSize());
    ASSERT_TRUE(apptest::WaitFor([&] { return f.PB_Puls->height() == 192; }));
    const QImage designed = f.PB_Puls->grab().toImage();
    for (int row = 0; row < 192 - 203 + 50 - 12; ++row) {
        for (int x = 0; x < 20; ++x) {
            EXPECT_GE(qGray(designed.pixel(x, row)), 200) << "ink at " << x << "," << row;
        }
    }
}

TEST(ChartSize, WithoutADatabaseNoZonesAndNoZoneWindows)
{
    TTestForm f;
    f.Start(QString());
    // No invented zones: a white chart without lines.
    const QImage chart = f.PB_Puls->grab().toImage();
    for (const int bpm : {135, 180, 203}) {
        const int row = 192 - bpm + 50;
        EXPECT_FALSE(RowHasColour(chart, row, 100, 800, Silver)) << bpm;
        EXPECT_FALSE(RowHasColour(chart, row, 100, 800, Fuchsia)) << bpm;
        EXPECT_FALSE(RowHasColour(chart, row, 100, 800, Red)) << bpm;
    }
    EXPECT_FALSE(f.Chart->HasZoneLines());
    EXPECT_FALSE(f.Button1->isEnabled());
    EXPECT_FALSE(f.BtnOverview->isEnabled());

    ASSERT_TRUE(f.OpenDataBase(testdb::Create(Pulses(60, 140))));
    ASSERT_TRUE(f.WaitForOpen());
    ASSERT_TRUE(f.WaitForLoad());
    EXPECT_TRUE(f.Chart->HasZoneLines());
    EXPECT_TRUE(f.Button1->isEnabled());
    EXPECT_TRUE(f.BtnOverview->isEnabled());
}
