// The chart's readout: the sample under a column (placed as the chart
// places it), the tooltip's text, the line that follows the mouse, and that
// nothing is read from the database for it.

#include "app/chart/chart_readout.h"
#include "app/chart/paint_box.h"
#include "ui/tab_strip.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using apptest::TTestForm;
using apptest::UtcMs;

namespace {

const qint64 Begin = UtcMs(2016, 6, 13, 7, 0, 0); // 09:00:00 in Berlin

// HRmax 190 (age 36, no weight): zone 3 from 133, zone 4 from 152.
QString Profile190()
{
    return testdb::Conf("yearOfBirth", QString::number(QDate::currentDate().year() - 36)) +
           testdb::Conf("gender", "0");
}

// n heart rates, one a second; sample i is 100 + i % 100 except the spike.
QString Curve(int n, int spikeAt = -1, int gpsCount = 0)
{
    QString sql = Profile190() + testdb::Event(Begin, 100000);
    for (int i = 0; i < n; ++i)
        sql += testdb::Hr(Begin + qint64(i) * 1000, i == spikeAt ? 240 : 100 + i % 100);
    for (int i = 0; i < gpsCount; ++i)
        sql += testdb::Gps(Begin + qint64(i) * 2000, 9.5 + 0.001 * i, 48.1, 500.0 + 0.1 * i + 0.04);
    return sql;
}

class ChartReadoutTest : public ::testing::Test
{
protected:
    void SetUp() override { apptest::ErrorLog().clear(); }
    void TearDown() override
    {
        QToolTip::hideText();
        EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(" | ").toStdString();
        apptest::ErrorLog().clear();
    }
};

} // namespace

TEST(ChartSampleAt, MapsTheColumnAsTheChartScalesThePicture)
{
    struct TCase
    {
        int X, Box, Image, N, Sample;
    };
    const TCase cases[] = {
        // One pixel per column: sample i in column i + 1, column 0 empty,
        // the white part right of the curve empty.
        {0, 907, 907, 100, -1},
        {1, 907, 907, 100, 0},
        {100, 907, 907, 100, 99},
        {101, 907, 907, 100, -1},
        // A box wider than the picture was drawn (the window grew): each
        // picture column takes two box columns.
        {2, 1814, 907, 100, 0},
        {3, 1814, 907, 100, 0},
        {200, 1814, 907, 100, 99},
        {202, 1814, 907, 100, -1},
        // Compressed: a box column holds two samples and names the first;
        // the last sample lies in column n, just outside the picture.
        {0, 1000, 2000, 2000, 0},
        {1, 1000, 2000, 2000, 1},
        {999, 1000, 2000, 2000, 1997},
        // A box narrower than the picture (the window shrank).
        {799, 800, 907, 907, 904},
        // Nothing drawn, or outside the box.
        {5, 907, 907, 0, -1},
        {5, 0, 907, 10, -1},
        {-1, 907, 907, 10, -1},
        {907, 907, 907, 10, -1},
        {5, 907, 0, 10, -1},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(ChartSampleAt(c.X, c.Box, c.Image, c.N), c.Sample)
            << "x " << c.X << ", box " << c.Box << ", image " << c.Image << ", n " << c.N;
    }
}

// The column where the chart shows a spike is the column whose sample is
// the spike, compressed or not.
TEST_F(ChartReadoutTest, TheSampleUnderAColumnIsTheOneTheChartDrawsThere)
{
    for (const int n : {300, 2500}) {
        SCOPED_TRACE(n);
        const int spike = n * 2 / 3;
        TTestForm f;
        f.Start(testdb::Create(Curve(n, spike)));
        const QImage chart = f.PB_Puls->grab().toImage();
        // A rate of 240 lies at y = 2, far above every other sample.
        int column = -1;
        for (int x = 0; x < chart.width() && column < 0; ++x) {
            if (chart.pixelColor(x, 2) != QColor(255, 255, 255))
                column = x;
        }
        ASSERT_GE(column, 0);
        const int imageWidth = qMax(n, f.width());
        // Compressed, a column holds about three samples and names the
        // first of them.
        const int sample = ChartSampleAt(column, f.PB_Puls->width(), imageWidth, n);
        if (n < f.width()) {
            EXPECT_EQ(sample, spike) << column;
        } else {
            EXPECT_GE(sample, spike - 3) << column;
            EXPECT_LE(sample, spike) << column;
        }
        EXPECT_TRUE(f.ChartReadout->TextAt(column).contains(QLatin1String("bpm")));
    }
}

TEST_F(ChartReadoutTest, TooltipTextAtTwoPositions)
{
    TTestForm f;
    f.Start(testdb::Create(Curve(300, -1, 120)));
    ASSERT_EQ(f.PB_Puls->width(), f.width());
    // Sample 0: 09:00:00, 100 bpm; sample 60: 09:01:00, 160 bpm; the
    // track's samples 0 and 60 at 500.04 and 506.04 m.
    EXPECT_EQ(f.ChartReadout->TextAt(1), QStringLiteral("09:00:00\n100 bpm (Erholung / Gesundheit)\n500,0 m"));
    EXPECT_EQ(f.ChartReadout->TextAt(61), QStringLiteral("09:01:00\n160 bpm (Anaerob)\n506,0 m"));
    // Beyond the track, the heart rate alone; beyond both, nothing.
    EXPECT_EQ(f.ChartReadout->TextAt(200), QStringLiteral("09:03:19\n199 bpm (Maximum)"));
    EXPECT_EQ(f.ChartReadout->TextAt(400), QString());
    EXPECT_EQ(f.ChartReadout->TextAt(0), QString());
    {
        testenv::LocaleGuard english(testenv::English());
        EXPECT_EQ(f.ChartReadout->TextAt(61), QStringLiteral("09:01:00\n160 bpm (Anaerob)\n506.0 m"));
    }

    // Nothing comes from the database: with the file gone the readout
    // still names the sample and its zone.
    const QString moved = f.DBName + QStringLiteral(".weg");
    ASSERT_TRUE(QFile::rename(f.DBName, moved));
    EXPECT_EQ(f.ChartReadout->TextAt(61), QStringLiteral("09:01:00\n160 bpm (Anaerob)\n506,0 m"));
    QFile::rename(moved, f.DBName);
}

TEST_F(ChartReadoutTest, TheMouseBringsTheTooltipAndTheLine)
{
    TTestForm f;
    f.Start(testdb::Create(Curve(300, -1, 120)));
    QWidget *line = f.ChartReadout->Line();
    EXPECT_FALSE(line->isVisible());

    QTest::mouseMove(f.PB_Puls, QPoint(61, 100));
    ASSERT_TRUE(apptest::WaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("09:01:00\n160 bpm (Anaerob)\n506,0 m"));
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->geometry(), QRect(61, 0, 1, f.PB_Puls->height()));

    QTest::mouseMove(f.PB_Puls, QPoint(11, 50));
    QCoreApplication::processEvents();
    EXPECT_EQ(QToolTip::text(), QStringLiteral("09:00:10\n110 bpm (Erholung / Gesundheit)\n501,0 m"));
    EXPECT_EQ(line->geometry().x(), 11);

    // Where no sample is drawn the line stays and the tooltip goes.
    QTest::mouseMove(f.PB_Puls, QPoint(500, 50));
    QCoreApplication::processEvents();
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(apptest::WaitFor([] { return !QToolTip::isVisible(); }, 3000));

    // The line lets the mouse through to the chart and leaves with it.
    EXPECT_TRUE(line->testAttribute(Qt::WA_TransparentForMouseEvents));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.PB_Puls, &leave);
    EXPECT_FALSE(line->isVisible());
}

// The tooltip names a sample of the event shown: changed by the keyboard
// while the mouse rests on the chart, it follows the new event, and goes
// where the new event draws nothing.
TEST_F(ChartReadoutTest, TheTooltipFollowsAnEventChangedByTheKeyboard)
{
    // Event 1 with heart rates and a track; event 2, two days later, heart
    // rates only (180 bpm), 30 of them.
    const qint64 later = 2 * 24LL * 3600 * 1000;
    QString sql = Curve(300, -1, 120) + testdb::Event(Begin + later, 600);
    for (int i = 0; i < 30; ++i)
        sql += testdb::Hr(Begin + later + qint64(i) * 1000, 180);
    TTestForm f;
    f.Start(testdb::Create(sql));
    ASSERT_EQ(f.TabControl1->count(), 2);

    QTest::mouseMove(f.PB_Puls, QPoint(21, 100));
    ASSERT_TRUE(apptest::WaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("09:00:20\n120 bpm (Fettverbrennung)\n502,0 m"));

    f.TabControl1->setFocus();
    QTest::keyClick(f.TabControl1, Qt::Key_Right);
    ASSERT_EQ(f.TabControl1->currentIndex(), 1);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("09:00:20\n180 bpm (Maximum)"));
    EXPECT_EQ(QToolTip::text(), f.ChartReadout->TextAt(21));

    // Column 100 of event 1 shows a sample; event 2 has none there.
    QTest::keyClick(f.TabControl1, Qt::Key_Left);
    QTest::mouseMove(f.PB_Puls, QPoint(100, 100));
    ASSERT_TRUE(apptest::WaitFor([] { return QToolTip::text().contains(QLatin1String("09:01:39")); }, 2000));
    QTest::keyClick(f.TabControl1, Qt::Key_Right);
    EXPECT_TRUE(apptest::WaitFor([] { return !QToolTip::isVisible(); }, 3000));
}
