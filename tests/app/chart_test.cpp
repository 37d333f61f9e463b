// The chart: the heart-rate curve in zone colours, the altitude curve laid
// over it with an AND, the zone lines and the altitude grid, and events of a
// whole day.

#include "app/labeled_edit.h"
#include "app/chart/paint_box.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QPushButton>
#include "ui/tab_strip.h"
#include <gtest/gtest.h>

using apptest::TTestForm;
using apptest::UtcMs;

namespace {

const qint64 Begin = UtcMs(2016, 6, 13, 7, 0, 0);

const QColor Aqua(0, 255, 255);
const QColor Orange(255, 165, 0);
const QColor Silver(192, 192, 192);
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);

// Heart rates (one per second from Begin) and GPS samples (altitudes, with
// positions spread over 0.05 degree so that the check box comes on).
QString Samples(const std::vector<int> &hr, const std::vector<double> &altitude)
{
    QString sql = testdb::Event(Begin, 100000);
    for (size_t i = 0; i < hr.size(); ++i)
        sql += testdb::Hr(Begin + qint64(i) * 1000, hr[i]);
    for (size_t i = 0; i < altitude.size(); ++i)
        sql += testdb::Gps(Begin + qint64(i) * 1000, 9.5 + 0.05 * double(i) / double(altitude.size()), 48.1,
                           altitude[i]);
    return sql;
}

QImage Chart(TTestForm &f) { return f.PB_Puls->grab().toImage(); }

// Whether a rectangle holds a dark pixel (text is drawn with soft edges).
bool HasDark(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

bool RowHasColour(const QImage &image, int y, int x0, int x1, const QColor &colour)
{
    for (int x = x0; x < x1; ++x) {
        if (image.pixelColor(x, y) == colour)
            return true;
    }
    return false;
}

class ChartTest : public ::testing::Test
{
protected:
    void SetUp() override { apptest::ErrorLog().clear(); }
    void TearDown() override { EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join("\n").toStdString(); }
};

} // namespace

// With an empty profile HRmax is 226: zone 2 from 135, zone 4 from 180,
// zone 5 from 203. A pulse p lies at y = 192 - p + 50.
TEST_F(ChartTest, HeartRateCurveInZoneColoursWithWhiteRightPartAndZoneLines)
{
    std::vector<int> hr(50, 150);
    for (int i = 30; i < 50; ++i)
        hr[size_t(i)] = 190; // zone 4: the segment climbing to sample 31 is orange
    TTestForm f;
    f.Start(testdb::Create(Samples(hr, {})));
    ASSERT_FALSE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.PD_Img.Size(), QSize(907, 192));
    EXPECT_EQ(f.PD_Img.Tag, 0);

    const QImage chart = Chart(f);
    ASSERT_EQ(chart.size(), QSize(907, 192));
    EXPECT_EQ(chart.pixelColor(20, 92), Aqua);
    EXPECT_EQ(chart.pixelColor(29, 92), Aqua);
    EXPECT_EQ(chart.pixelColor(30, 88), Orange); // on the climb to sample 31
    EXPECT_TRUE(RowHasColour(chart, 56, 30, 32, Orange));
    EXPECT_EQ(chart.pixelColor(40, 52), Orange);
    // Fewer samples than pixels: the rest of the curve's row stays white.
    EXPECT_EQ(chart.pixelColor(51, 52), White);
    EXPECT_EQ(chart.pixelColor(400, 52), White);
    // Dotted zone lines at 135 (y 107), 180 (y 62), 203 (y 39) with labels.
    EXPECT_TRUE(RowHasColour(chart, 107, 300, 320, Silver));
    EXPECT_TRUE(RowHasColour(chart, 62, 300, 320, QColor(255, 0, 255)));
    EXPECT_TRUE(RowHasColour(chart, 39, 300, 320, QColor(255, 0, 0)));
    EXPECT_FALSE(RowHasColour(chart, 170, 0, 907, Silver)); // no altitude grid
    EXPECT_TRUE(HasDark(chart, QRect(1, 97, 20, 12))); // label "135" just above its line
}

// Altitude a lies at y = 192 - Trunc((a - 30) * 162 / alt_max): with
// alt_max 500, 338.65 gives y 92 (on the heart-rate curve), 500 gives y 40.
TEST_F(ChartTest, AltitudeCurveIsLaidOverWithAndAndTheGridFollowsTheCheckBox)
{
    std::vector<double> altitude(50, 338.65);
    for (int i = 40; i < 50; ++i)
        altitude[size_t(i)] = 500;
    TTestForm f;
    f.Start(testdb::Create(Samples(std::vector<int>(50, 150), altitude)));
    ASSERT_TRUE(f.CheckBox1->isChecked());

    QImage chart = Chart(f);
    EXPECT_EQ(chart.pixelColor(20, 92), Black); // both curves: AND gives black
    EXPECT_EQ(chart.pixelColor(45, 92), Aqua);  // heart rate only
    EXPECT_EQ(chart.pixelColor(45, 40), Black); // altitude only
    EXPECT_EQ(chart.pixelColor(45, 60), White);
    // Grid: Trunc(520 / 100) = 5 lines; 100m at y 192 - Trunc(0.324 * 70) = 170.
    EXPECT_TRUE(RowHasColour(chart, 170, 300, 320, Silver));
    EXPECT_TRUE(RowHasColour(chart, 192 - int(162.0 / 500 * 470), 300, 320, Silver));
    EXPECT_TRUE(HasDark(chart, QRect(870, 156, 33, 12))); // label "100m" at the right
    EXPECT_FALSE(HasDark(chart, QRect(600, 156, 200, 12)));

    // Unchecked by hand: the heart rate alone.
    f.CheckBox1->click();
    chart = Chart(f);
    EXPECT_EQ(chart.pixelColor(20, 92), Aqua);
    EXPECT_EQ(chart.pixelColor(45, 40), White);
    EXPECT_FALSE(RowHasColour(chart, 170, 300, 320, Silver));
}

TEST_F(ChartTest, AltitudesOfZeroGiveNoCurveNoGridAndTheLoadGoesOn)
{
    TTestForm f;
    f.Start(testdb::Create(Samples(std::vector<int>(50, 150), std::vector<double>(50, 0.0))));
    EXPECT_TRUE(f.Button3->isEnabled());
    EXPECT_TRUE(f.Button7->isEnabled());
    EXPECT_TRUE(f.CheckBox1->isEnabled());
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.LabeledEdit19->text(), QStringLiteral("0,0 m"));
    const QImage chart = Chart(f);
    EXPECT_EQ(chart.pixelColor(20, 92), Aqua);
    for (int y = 0; y < 192; ++y)
        ASSERT_NE(chart.pixelColor(450, y), Black) << y;
}

TEST_F(ChartTest, TheSecondEventReplacesTheFirstEventsCurves)
{
    QString sql = Samples(std::vector<int>(50, 150), std::vector<double>(50, 500));
    const qint64 second = Begin + 200000000;
    sql += testdb::Event(second, 600);
    for (int i = 0; i < 40; ++i)
        sql += testdb::Hr(second + 1000 * i, 190) + testdb::Gps(second + 1000 * i, 9.5 + 0.01 * i, 48.1, 950);
    TTestForm f;
    f.Start(testdb::Create(sql));
    ASSERT_EQ(f.TabControl1->count(), 2);
    f.SpeedButton1Click();
    ASSERT_TRUE(f.CheckBox1->isChecked());
    const QImage chart = Chart(f);
    EXPECT_EQ(chart.pixelColor(30, 92), White);
    EXPECT_EQ(chart.pixelColor(30, 40), White);
    EXPECT_EQ(chart.pixelColor(30, 52), Orange); // the new pulse curve
    EXPECT_EQ(chart.pixelColor(30, 36), Black);  // the new altitude curve
    EXPECT_EQ(chart.pixelColor(45, 52), White);
    // alt_max 950: nine grid lines, 900m the highest.
    EXPECT_TRUE(RowHasColour(chart, 192 - int(162.0 / 950 * 870), 300, 320, Silver));
    EXPECT_FALSE(RowHasColour(chart, 192 - int(162.0 / 500 * 470), 300, 320, Silver));
}

TEST_F(ChartTest, MoreSamplesThanPixelsAreCompressedAndStayVisible)
{
    TTestForm f;
    std::vector<double> altitude(3000, 338.65);
    altitude.back() = 500;
    f.Start(testdb::Create(Samples(std::vector<int>(3000, 150), altitude)));
    EXPECT_EQ(f.PD_Img.Width(), 3000);
    EXPECT_EQ(f.PG_Img.Width(), 3000);
    QImage chart = Chart(f);
    EXPECT_EQ(chart.pixelColor(450, 92), Black);
    f.CheckBox1->setChecked(false);
    chart = Chart(f);
    for (int x = 2; x < 900; x += 97)
        EXPECT_EQ(chart.pixelColor(x, 92), Aqua) << x;
}

TEST_F(ChartTest, AWholeDayOfSamplesLoadsAndPaints)
{
    const int n = 86400;
    std::vector<int> hr(static_cast<size_t>(n));
    std::vector<double> altitude(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        hr[size_t(i)] = 100 + (i / 3600) * 4;       // rising through the zones over the day
        altitude[size_t(i)] = 200 + (i % 7200) / 24.0; // a saw tooth of 300 m
    }
    TTestForm f;
    f.Start(testdb::Create(Samples(hr, altitude)));
    EXPECT_EQ(f.ADS2.RecordCount(), n);
    EXPECT_EQ(f.ADS3.RecordCount(), n);
    EXPECT_EQ(f.PD_Img.Width(), n);
    EXPECT_EQ(f.LabeledEdit4->text(), QStringLiteral("100"));
    EXPECT_EQ(f.LabeledEdit13->text(), QStringLiteral("192"));
    const QImage chart = Chart(f);
    // Early in the day the pulse is 100 (zone 0, silver, y 142) under the saw tooth.
    EXPECT_TRUE(RowHasColour(chart, 142, 2, 12, Silver) || RowHasColour(chart, 142, 2, 12, Black));
    f.CheckBox1->setChecked(false);
    const QImage pulseOnly = Chart(f);
    EXPECT_EQ(pulseOnly.pixelColor(5, 142), Silver);
    EXPECT_EQ(pulseOnly.pixelColor(900, 192 - 192 + 50), Orange); // 192 lies in zone 4
}

TEST_F(ChartTest, ACorruptAltitudeDoesNotStallThePaint)
{
    // 10^12 m would ask for ten billion grid lines (all on the bottom edge);
    // the grid stops at 1000, so the paint returns at once.
    TTestForm f;
    f.Start(testdb::Create(Samples(std::vector<int>(20, 150), {500, 1e12, 500, 500})));
    ASSERT_TRUE(f.CheckBox1->isChecked());
    const QImage chart = Chart(f);
    EXPECT_EQ(chart.width(), f.PB_Puls->width());
}
