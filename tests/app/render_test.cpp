// Renders the main window and the pulse-zone window to PNG files in the
// build folder, for a person to look at: app_mainform.png,
// app_mainform_unchecked.png and app_pulszonen.png.

#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "windows/dlg_pulszonen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include "app/tab_strip.h"
#include <gtest/gtest.h>
#include <cmath>

#ifdef HARTLYN_HAVE_DEMO_DB
#include "tools/demo_db.h"
#endif

namespace {

QString DemoLikeDatabase()
{
#ifdef HARTLYN_HAVE_DEMO_DB
    const QString path = testenv::TempDir() + "/pulsedb.sqlite";
    demodb::MakeDemoDatabase(path);
    return path;
#else
    // An hour's run with a hill in the middle.
    const qint64 begin = apptest::UtcMs(2016, 6, 13, 7, 5, 9);
    QString sql = testdb::Event(begin, 3600, 640.5, 9876.5, 2.8, 3.4);
    for (int i = 0; i < 3600; ++i) {
        const double t = i / 3600.0;
        sql += testdb::Hr(begin + i * 1000LL, int(110 + 70 * t + 8 * std::sin(i / 90.0)));
        sql += testdb::Gps(begin + i * 1000LL, 9.5 + 0.03 * t, 48.1 + 0.01 * std::sin(6.28 * t),
                           420 + 180 * std::sin(3.14 * t), 2.7);
    }
    sql += testdb::Conf("yearOfBirth", "1971") + testdb::Conf("gender", "0") + testdb::Conf("height", "180") +
           testdb::Conf("heightUnit", "cm") + testdb::Conf("weight", "75") + testdb::Conf("weightUnit", "kg");
    return testdb::Create(sql);
#endif
}

} // namespace

TEST(Render, MainWindowAndPulseZoneWindowToPng)
{
    const QString db = DemoLikeDatabase();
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
    dialog.FDBName = db;
    dialog.open();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(folder + "/app_pulszonen.png"));
    dialog.close();
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join("\n").toStdString();
}
