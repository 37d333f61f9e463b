// The window with databases it can't use: a named file that is missing, a
// file that is no activity database, a read that never ends; and the program
// started without a display.

#include "db/read_cancel.h"
#include "tests/app/app_test_support.h"
#include "app/paint_box.h"
#include "app/tab_strip.h"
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
TEST_F(DatabaseErrorsTest, EscapeCancelsAReadThatNeverEnds)
{
    const QString db = testdb::Create(testdb::Event(T0, 600) + testdb::Event(T0 + 3600000, 600));
    testdb::Exec(db, "DROP TABLE fbData; CREATE VIEW fbData AS WITH RECURSIVE r(timestamp, correctedHr) "
                     "AS (SELECT -1, 1 UNION ALL SELECT timestamp - 1, 1 FROM r) SELECT * FROM r;");
    TTestForm f;
    int escapes = 0;
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, &f, [&] {
        if (QApplication::overrideCursor() == nullptr)
            return;
        // A click on the second tab first: held off while the load runs.
        const QPoint tab = f.TabControl1->tabRect(1).center();
        QCoreApplication::postEvent(f.TabControl1, new QMouseEvent(QEvent::MouseButtonPress, tab, f.TabControl1->mapToGlobal(tab),
                                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&f, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        ++escapes;
    });
    escape.start(300);
    QElapsedTimer timer;
    timer.start();
    f.Start(db);
    escape.stop();
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_GE(escapes, 1);
    EXPECT_EQ(apptest::ErrorLog(), QStringList{ReadCancel::Message()});
    EXPECT_EQ(f.TabControl1->count(), 2);
    EXPECT_EQ(f.TabControl1->currentIndex(), 0);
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
