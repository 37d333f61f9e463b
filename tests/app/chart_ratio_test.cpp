// The chart at a device pixel ratio of 1 pixel for pixel as recorded in
// tests/app/data (a compressed event with its altitude curve, the same with
// the box unchecked, and a short event that fills only part of the width).
// HARTLYN_UPDATE_RENDERS=1 writes the recordings anew.

#include "app/chart/paint_box.h"
#include "ui/tab_strip.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>
#include <cmath>

using apptest::TTestForm;
using apptest::UtcMs;

namespace {

// Start times are fixed and samples come from formulas, so each run feeds the chart the same two
// events, a day apart.
QString ChartDatabase()
{
    QString sql;
    const qint64 begin = UtcMs(2016, 6, 13, 7, 0, 0);
    sql += testdb::Event(begin, 1500);
    for (int i = 0; i < 1500; ++i) {
        // The rate climbs from 95 towards 185 with a swing of 12 on top; at i = 750 the climb
        // alone gives 140.
        sql += testdb::Hr(begin + i * 1000LL, int(95 + 90 * i / 1500.0 + 12 * std::sin(i / 40.0)));
        sql += testdb::Gps(begin + i * 1000LL, 9.5 + 0.04 * i / 1500.0, 48.1, 300 + 250 * std::sin(i / 300.0));
    }
    const qint64 second = begin + 24LL * 3600 * 1000;
    sql += testdb::Event(second, 300);
    for (int i = 0; i < 300; ++i) {
        // The integer division makes steps of 4 bpm every 20 samples, from 120 up to 176 at i =
        // 299.
        sql += testdb::Hr(second + i * 1000LL, 120 + (i / 20) * 4);
        sql += testdb::Gps(second + i * 1000LL, 9.5 + 0.05 * i / 300.0, 48.1, 150 + i);
    }
    sql += testdb::Conf("yearOfBirth", "1971") + testdb::Conf("gender", "0");
    return testdb::Create(sql);
}

QString Recording(const char *name)
{
    return testenv::SourceDir() + QStringLiteral("/tests/app/data/") + QLatin1String(name);
}

// A failed ASSERT leaves only this helper, so the calling test goes on to its next image.
void ExpectAsRecorded(const QImage &render, const char *name)
{
    const QString path = Recording(name);
    // In this mode nothing is compared; the call ends once the image is saved.
    if (qEnvironmentVariableIntValue("HARTLYN_UPDATE_RENDERS") == 1) {
        ASSERT_TRUE(render.save(path));
        return;
    }
    const QImage recorded(path);
    ASSERT_FALSE(recorded.isNull()) << path.toStdString();
    const QImage actual = render.convertToFormat(recorded.format());
    // Must hold before the loop, which reads both images at the same coordinates.
    ASSERT_EQ(actual.size(), recorded.size()) << name;
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != recorded.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << name;
}

} // namespace

TEST(ChartRatio1, PixelsAsRecorded)
{
    TTestForm f;
    f.resize(907, 453);
    f.Start(ChartDatabase());
    ASSERT_EQ(f.TabControl1->count(), 2);
    ASSERT_EQ(f.PB_Puls->devicePixelRatioF(), 1.0);
    // QFontInfo names the font really used, not the one asked for. The skip ends the test before
    // an image is compared or written.
    if (QFontInfo(f.PB_Puls->font()).family() != QStringLiteral("Tahoma"))
        GTEST_SKIP() << "Tahoma (fonts-wine) is not installed; the labels would differ";

    ASSERT_TRUE(f.CheckBox1->isChecked());
    ExpectAsRecorded(f.PB_Puls->grab().toImage(), "chart_both.png");
    f.CheckBox1->setChecked(false);
    ExpectAsRecorded(f.PB_Puls->grab().toImage(), "chart_one.png");
    f.TabControl1->setCurrentIndex(1);
    // The box was unchecked above, so this holds only if choosing the second event checked it
    // again.
    ASSERT_TRUE(f.CheckBox1->isChecked());
    ExpectAsRecorded(f.PB_Puls->grab().toImage(), "chart_short.png");
}
