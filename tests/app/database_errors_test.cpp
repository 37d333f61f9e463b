// The window with databases it can't use: a named file that is missing, a
// file that is no activity database, a read that never ends; and the program
// started without a display.

#include "db/read_cancel.h"
#include "tests/app/app_test_support.h"
#include "app/labeled_edit.h"
#include "app/chart/paint_box.h"
#include "ui/tab_strip.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "windows/dlg_pulszonen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using apptest::TTestForm;

namespace {

const qint64 T0 = apptest::UtcMs(2016, 6, 13, 7, 5, 9);

class DatabaseErrorsTest : public ::testing::Test
{
protected:
    void SetUp() override { apptest::ErrorLog().clear(); }
    void TearDown() override { apptest::ErrorLog().clear(); }
};

} // namespace

TEST_F(DatabaseErrorsTest, ANamedPathThatIsMissingIsSaidBeforeTheDialog)
{
    const QString missing = testenv::TempDir() + "/tippfehler.sqlite";
    const QString db = testdb::Create(testdb::Event(T0, 600));
    for (const bool byEnvironment : {false, true}) {
        SCOPED_TRACE(byEnvironment ? "HARTLYN_DB" : "command line");
        if (byEnvironment)
            qputenv("HARTLYN_DB", missing.toUtf8());
        apptest::ErrorLog().clear();
        TTestForm f;
        QStringList logAtDialog;
        f.OnOpenDialog = [&] {
            logAtDialog = apptest::ErrorLog();
            return db;
        };
        f.Start(byEnvironment ? QString() : missing);
        qunsetenv("HARTLYN_DB");
        EXPECT_EQ(logAtDialog, QStringList{"Datenbank nicht gefunden: " + missing});
        EXPECT_EQ(f.OpenDialogRuns, 1);
        EXPECT_EQ(f.DBName, db);
        EXPECT_EQ(f.TabControl1->count(), 1);
        EXPECT_EQ(apptest::ErrorLog().size(), 1);
    }
}

TEST_F(DatabaseErrorsTest, AFileThatIsNoActivityDatabaseGivesOneBoxNamingIt)
{
    const QString notSqlite = testenv::TempDir() + "/pulsedb.sqlite";
    {
        QFile file(notSqlite);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const QString noTables = testenv::TempDir() + "/leer.sqlite";
    testdb::Exec(noTables, "CREATE TABLE other (x INTEGER);");
    const struct
    {
        QString Db;
        QString Cause;
    } cases[] = {{notSqlite, "keine SQLite-Datenbank"}, {noTables, "Tabelle fehlt: config"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Cause.toStdString());
        apptest::ErrorLog().clear();
        const QByteArray before = testdb::Hash(c.Db);
        TTestForm f;
        f.Start(c.Db);
        for (int i = 0; i < 3; ++i) {
            f.PB_Puls->repaint();
            f.update();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(apptest::ErrorLog(),
                  QStringList{"Datenbank kann nicht gelesen werden: " + c.Db + " (" + c.Cause + ")"});
        EXPECT_EQ(f.TabControl1->count(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(testdb::Hash(c.Db), before);
    }
}

// A view in place of the heart-rate table that recurses without end: Escape
// while the hourglass shows ends the load with a German message; a click
// on a tab meanwhile starts no second load.
// Escape stops the load on the loader's thread: the window stays usable
// meanwhile (a click on another tab goes through and replaces the load
// without a word), Escape's cancel says so once.
TEST_F(DatabaseErrorsTest, EscapeCancelsAReadThatNeverEnds)
{
    const QString db = testdb::Create(testdb::Event(T0, 600) + testdb::Event(T0 + 3600000, 600));
    testdb::Exec(db, "DROP TABLE fbData; CREATE VIEW fbData AS WITH RECURSIVE r(timestamp, correctedHr) "
                     "AS (SELECT -1, 1 UNION ALL SELECT timestamp - 1, 1 FROM r) SELECT * FROM r;");
    TTestForm f;
    f.WaitForLoads = false;
    QElapsedTimer timer;
    timer.start();
    f.Start(db);
    ASSERT_TRUE(f.Loading());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    const QString firstDate = f.LabeledEdit1->text();

    // A click on the second tab while the first one loads.
    QTest::mouseClick(f.TabControl1, Qt::LeftButton, Qt::NoModifier, f.TabControl1->tabRect(1).center());
    EXPECT_EQ(f.TabControl1->currentIndex(), 1);
    EXPECT_NE(f.LabeledEdit1->text(), firstDate);
    EXPECT_TRUE(f.Loading());
    // The window paints while the load runs.
    f.PB_Puls->repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join('\n').toStdString();

    QCoreApplication::postEvent(f.TabControl1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(f.WaitForLoad());
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(apptest::ErrorLog(), QStringList{ReadCancel::Message()});
    EXPECT_EQ(f.TabControl1->count(), 2);
    EXPECT_EQ(f.TabControl1->currentIndex(), 1);
    EXPECT_EQ(f.ADS2.RecordCount(), 0);
    for (QPushButton *button : {f.Button5, f.Button3, f.Button6, f.Button7, f.Button8})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Clicks faster than the loads: the last one wins, an event clicked past
// never shows, not even for a moment.
TEST_F(DatabaseErrorsTest, TheLastClickDuringALoadWins)
{
    QString sql;
    const int pulses[] = {100, 120, 140};
    for (int e = 0; e < 3; ++e) {
        const qint64 start = T0 + e * 7200000LL;
        sql += testdb::Event(start, 600);
        for (int i = 0; i < 300; ++i)
            sql += testdb::Hr(start + i * 2000LL, pulses[e] + i % 7);
    }
    const QString db = testdb::Create(sql);
    TTestForm f;
    f.Start(db);
    ASSERT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join('\n').toStdString();
    ASSERT_EQ(f.LabeledEdit4->text(), QStringLiteral("100"));

    f.WaitForLoads = false;
    QStringList shown;
    QObject::connect(f.LabeledEdit4, &TLabeledEdit::textChanged, &f, [&](const QString &text) { shown << text; });
    int finished = 0;
    QObject::connect(&f, &TMainForm::LoadFinished, &f, [&] { ++finished; });
    QTest::mouseClick(f.TabControl1, Qt::LeftButton, Qt::NoModifier, f.TabControl1->tabRect(1).center());
    QTest::mouseClick(f.TabControl1, Qt::LeftButton, Qt::NoModifier, f.TabControl1->tabRect(2).center());
    EXPECT_TRUE(f.WaitForLoad());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("140")});
    EXPECT_EQ(f.TabControl1->currentIndex(), 2);
    EXPECT_EQ(f.ADS2.RecordCount(), 300);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join('\n').toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The read after one that Escape stopped waits and reports as usual:
// "Meine Pulsraten" reads the profile (long enough to look at the cancel
// flag) and shows its zones.
TEST_F(DatabaseErrorsTest, AReadAfterACancelledOneIsNotCancelled)
{
    const QString db = testdb::Create(testdb::Event(T0, 600));
    testdb::Exec(db, "ALTER TABLE config RENAME TO c0; CREATE VIEW config AS SELECT confName, confVal FROM c0 "
                     "UNION ALL SELECT 'pad', x FROM (WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                     "FROM r WHERE x < 2000) SELECT x FROM r);");
    TTestForm f;
    f.Start(db);
    ASSERT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join('\n').toStdString();
    // What Escape leaves behind.
    ReadCancel::Request();
    QString title;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<TDlgPulszonen *>(QApplication::activeModalWidget()))
            title = dialog->windowTitle();
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join('\n').toStdString();
    EXPECT_EQ(title, QStringLiteral("Pulsraten, HRmax = 226"));
    ReadCancel::Reset();
}

TEST(ProgramStart, WithoutADisplayOneGermanLineAndCode1)
{
    const struct
    {
        const char *Name;
        QStringList Set;
    } cases[] = {
        {"nothing names a display", {}},
        {"a display that isn't there", {"DISPLAY=:97"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        for (const QString &pair : c.Set)
            env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(HARTLYN_READER_EXE), {});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.startsWith("hartlyn-reader: ")) << err.toStdString();
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    }
}
