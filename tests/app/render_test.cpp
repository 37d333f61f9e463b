// Renders the main window and the pulse-zone window to PNG files in the
// build folder, for a person to look at: app_mainform.png,
// app_mainform_unchecked.png and app_pulszonen.png.

#include "ui/tab_strip.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_env.h"
#include "tools/demo_db.h"
#include "windows/dlg_pulszonen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(Render, MainWindowAndPulseZoneWindowToPng)
{
    const QString db = testenv::TempDir() + "/pulsedb.sqlite";
    demodb::MakeDemoDatabase(db);
    apptest::TTestForm f;
    f.Start(db);
    ASSERT_GT(f.TabControl1->count(), 0);
    // The first event whose track checks the box.
    for (int i = 0; i < f.TabControl1->count() && !f.CheckBox1->isChecked(); ++i) {
        f.TabControl1->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(f.CheckBox1->isChecked());
    const QString folder = testenv::BuildDir();
    EXPECT_TRUE(f.grab().save(folder + "/app_mainform.png"));
    f.CheckBox1->setChecked(false);
    EXPECT_TRUE(f.grab().save(folder + "/app_mainform_unchecked.png"));

    TDlgPulszonen dialog(&f);
    dialog.FDataBase = TDbSession(db);
    dialog.open();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(folder + "/app_pulszonen.png"));
    dialog.close();
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join("\n").toStdString();
}
