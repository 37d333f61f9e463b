// The pulse-zone window: title, bands and labels, and its opening from the
// main window.

#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "windows/dlg_pulszonen.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include "ui/tab_strip.h"
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/labeled_edit.h"

namespace {

// Shows the window as the program does (modal) without waiting for it.
void OpenModal(TDlgPulszonen &dialog)
{
    // open() returns at once where exec() would block until the window closes, so the test can go
    // on to inspect it. The events processed next let the window's show and paint work finish
    // before the first check.
    dialog.open();
    QCoreApplication::processEvents();
}

} // namespace

// This dialog is never opened, so it still has the plain title; the one naming HRmax appears only
// once opening has read a profile.
TEST(DlgPulszonen, LayoutOfTheWindow)
{
    TDlgPulszonen dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pulszonen"));
    EXPECT_EQ(dialog.size(), QSize(411, 225));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dialog.Image->geometry(), QRect(8, 8, 385, 200));
}

TEST(DlgPulszonen, EmptyProfileShowsTheZonesOfHrMax226)
{
    // FDataBase stays unset, which counts as an empty profile. The limits run from 50 to 100
    // percent of 226 in steps of 10, with fractions cut off: 60 percent is 135.6 and shows as 135.
    TDlgPulszonen dialog;
    OpenModal(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pulsraten, HRmax = 226"));
    EXPECT_EQ(dialog.Labels(), QStringList({"Erholung / Gesundheit 113 .. 135", "Fettverbrennung 135 .. 158",
                                            "Fitness / Aerob 158 .. 180", "Anaerob 180 .. 203",
                                            "Maximum 203 .. 226"}));
    const QImage &picture = dialog.Picture();
    ASSERT_EQ(picture.size(), QSize(385, 200));
    // Bands from the top: red, orange, lime, aqua, silver; black outline.
    EXPECT_EQ(picture.pixelColor(300, 10), QColor(255, 0, 0));
    // The samples lie 40 rows apart, one per band, at a column to the right of the label text.
    EXPECT_EQ(picture.pixelColor(300, 50), QColor(255, 165, 0));
    EXPECT_EQ(picture.pixelColor(300, 90), QColor(0, 255, 0));
    EXPECT_EQ(picture.pixelColor(300, 130), QColor(0, 255, 255));
    EXPECT_EQ(picture.pixelColor(300, 170), QColor(192, 192, 192));
    EXPECT_EQ(picture.pixelColor(0, 100), QColor(0, 0, 0));
    EXPECT_EQ(picture.pixelColor(384, 199), QColor(0, 0, 0));
    // The labels are written from (60, 20), (60, 60), ... downwards, on a
    // box of the band's colour.
    const std::pair<int, QColor> labels[] = {{20, QColor(255, 0, 0)},
                                             {60, QColor(255, 165, 0)},
                                             {100, QColor(0, 255, 0)},
                                             {140, QColor(0, 255, 255)},
                                             {180, QColor(192, 192, 192)}};
    for (const auto &[top, colour] : labels) {
        // Looks for ink instead of exact glyphs, so the font in use matters little: one pixel more
        // than 60 grey levels darker than the band is enough. Red has grey 87, so its text must be
        // below 27; silver has 192, so below 132.
        bool text = false;
        for (int x = 60; x < 120 && !text; ++x)
            for (int y = top; y < top + 12 && !text; ++y)
                text = qGray(picture.pixel(x, y)) < qGray(colour.rgb()) - 60;
        EXPECT_TRUE(text) << top;
        EXPECT_EQ(picture.pixelColor(58, top + 6), colour) << top;
        EXPECT_EQ(picture.pixelColor(300, top + 6), colour) << top;
    }
    dialog.close();
}

TEST(DlgPulszonen, ProfileDecidesHrMax)
{
    // The birth year is counted back from today, so the age is 40 in whatever year the test runs,
    // and 226 - 40 gives 186.
    const QString db = testdb::Create(testdb::Conf("yearOfBirth", QString::number(QDate::currentDate().year() - 40)) +
                                      testdb::Conf("gender", "0"));
    TDlgPulszonen dialog;
    // The session has to be set before opening, because opening reads the profile.
    dialog.FDataBase = TDbSession(db);
    OpenModal(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pulsraten, HRmax = 186"));
    EXPECT_EQ(dialog.Labels(), QStringList({"Erholung / Gesundheit 93 .. 111", "Fettverbrennung 111 .. 130",
                                            "Fitness / Aerob 130 .. 148", "Anaerob 148 .. 167",
                                            "Maximum 167 .. 186"}));
    dialog.close();
}

TEST(DlgPulszonen, AProfileThatCannotBeReadLeavesThePictureAsFarAsItWasDrawn)
{
    const QString db = testdb::Create();
    // Only the profile table goes; the file remains a valid database, so the failure comes from
    // reading the profile.
    testdb::Exec(db, "DROP TABLE config;");
    apptest::ErrorLog().clear();
    TDlgPulszonen dialog;
    dialog.FDataBase = TDbSession(db);
    OpenModal(dialog);
    ASSERT_EQ(apptest::ErrorLog().size(), 1);
    EXPECT_TRUE(apptest::ErrorLog().first().contains("config")) << apptest::ErrorLog().first().toStdString();
    // The log is shared between tests, and the last one here expects it empty without clearing it
    // first.
    apptest::ErrorLog().clear();
    // The error came before the title and the bands: the window shows the
    // white field with its black outline.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pulszonen"));
    const QImage shown = dialog.Image->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(385, 200));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(384, 199), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(200, 100), QColor(255, 255, 255));
    // With an empty profile this pixel is in the red band, so white shows that no band was drawn.
    EXPECT_EQ(shown.pixelColor(300, 10), QColor(255, 255, 255));
    dialog.close();
}

TEST(DlgPulszonen, MeinePulsratenOpensTheWindowModallyAndLeavesTheSelection)
{
    const qint64 e1 = apptest::UtcMs(2016, 6, 13, 7, 5, 9);
    const qint64 e2 = apptest::UtcMs(2016, 6, 14, 7, 5, 9);
    apptest::TTestForm f;
    f.Start(testdb::Create(testdb::Event(e1, 600) + testdb::Event(e2, 600)));
    // Leaves the second tab selected, so a fall back to the first would be noticed at the end.
    f.SpeedButton1Click();
    const QString start = f.LabeledEdit1->text();

    QString title;
    bool wasModal = false;
    // Queued before the click, because the click doesn't return while the modal window is open;
    // the timer fires in that window's own event loop. Title and parent are noted there, as the
    // window is gone afterwards.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<TDlgPulszonen *>(modal)) {
            wasModal = dialog == DlgPulszonen && dialog->parentWidget() == &f;
            title = dialog->windowTitle();
        }
        // Closes whatever modal window is up, even one of another type, since the click would
        // otherwise never return.
        if (modal)
            modal->close();
    });
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(title, QStringLiteral("Pulsraten, HRmax = 226"));
    EXPECT_EQ(DlgPulszonen, nullptr);
    EXPECT_EQ(f.TabControl1->currentIndex(), 1);
    EXPECT_EQ(f.LabeledEdit1->text(), start);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty());
}
