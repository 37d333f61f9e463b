// "Meine Pulsraten" with the selected event's time in each zone at the
// right of the bands; the labels stay as they were.

#include "ui/tab_strip.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tests/support/zone_fixture.h"
#include "windows/dlg_pulszonen.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct TShown
{
    QStringList Labels;
    QStringList Times;
    QImage Picture;
};

// Clicks "Meine Pulsraten" and notes what the window showed.
TShown OpenZones(apptest::TTestForm &f)
{
    TShown shown;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<TDlgPulszonen *>(QApplication::activeModalWidget())) {
            shown.Labels = dialog->Labels();
            shown.Times = dialog->Times();
            shown.Picture = dialog->Picture();
            dialog->close();
        }
    });
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    return shown;
}

// Whether the band's right part, on the label's line, holds text.
bool TextAtTheRight(const QImage &picture, int labelTop)
{
    for (int x = 300; x < picture.width() - 8; ++x)
        for (int y = labelTop; y < labelTop + 12; ++y)
            if (qGray(picture.pixel(x, y)) < 60)
                return true;
    return false;
}

} // namespace

TEST(ZoneTimes, TheBandsShowTheSelectedEventsTimeInZone)
{
    apptest::ErrorLog().clear();
    apptest::TTestForm f;
    // The fixture's event, and a second one without samples.
    f.Start(testdb::Create(zonefixture::Sql() + testdb::Event(zonefixture::Begin + 7200000, 60)));
    ASSERT_EQ(f.TabControl1->count(), 2);

    const QStringList labels = {"Erholung / Gesundheit 95 .. 114", "Fettverbrennung 114 .. 133",
                                "Fitness / Aerob 133 .. 152", "Anaerob 152 .. 171", "Maximum 171 .. 190"};
    const TShown first = OpenZones(f);
    EXPECT_EQ(first.Labels, labels);
    // Zone 0 (1 s, 2.5 %) has no band; the shares are of all 40 seconds.
    EXPECT_EQ(first.Times, QStringList({"0:00:02  5,0 %", "0:00:06  15,0 %", "0:00:10  25,0 %", "0:00:10  25,0 %",
                                        "0:00:11  27,5 %"}));
    for (const int top : {20, 60, 100, 140, 180}) {
        EXPECT_TRUE(TextAtTheRight(first.Picture, top)) << top;
    }
    {
        testenv::LocaleGuard english(testenv::English());
        EXPECT_EQ(OpenZones(f).Times.value(4), QStringLiteral("0:00:11  27.5 %"));
    }

    // The event without samples: the bands show no times.
    f.SpeedButton1Click();
    const TShown second = OpenZones(f);
    EXPECT_EQ(second.Labels, labels);
    EXPECT_TRUE(second.Times.isEmpty());
    for (const int top : {20, 60, 100, 140, 180}) {
        EXPECT_FALSE(TextAtTheRight(second.Picture, top)) << top;
    }
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(" | ").toStdString();
}
