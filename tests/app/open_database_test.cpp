// Opening another database while the window runs: Ctrl+O with the open
// dialog of the start, a file dropped on the window, and files that can't be
// read, which leave the window as it was.

#include "app/chart/chart_readout.h"
#include "app/labeled_edit.h"
#include "app/chart/paint_box.h"
#include "ui/tab_strip.h"
#include "db/read_cancel.h"
#include "tests/app/app_test_support.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

using apptest::TTestForm;
using apptest::UtcMs;

namespace {

const qint64 T0 = UtcMs(2016, 6, 13, 7, 5, 9);

// Database A: two events with heart rates, profile of a 40 year old.
QString DatabaseA()
{
    QString sql = testdb::Conf("yearOfBirth", QString::number(QDate::currentDate().year() - 40)) +
                  testdb::Conf("gender", "0") + testdb::Event(T0, 600) + testdb::Event(T0 + 86400000, 600);
    for (int i = 0; i < 30; ++i)
        sql += testdb::Hr(T0 + i * 1000, 120) + testdb::Gps(T0 + i * 1000, 9.5 + 0.01 * i, 48.1, 400);
    return testdb::Create(sql);
}

// Database B, in a folder of its own under another name: three events, the
// first with 5 heart rates and no track; another profile.
QString DatabaseB()
{
    const QString dir = testenv::TempDir() + QStringLiteral("/zweite");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/andere.sqlite");
    const qint64 t = UtcMs(2017, 3, 1, 10, 0, 0);
    QString sql = testdb::Conf("yearOfBirth", QString::number(QDate::currentDate().year() - 36)) +
                  testdb::Conf("gender", "0") + testdb::Conf("weight", "0") + testdb::Event(t, 300) +
                  testdb::Event(t + 3600000, 300) + testdb::Event(t + 7200000, 300);
    for (int i = 0; i < 5; ++i)
        sql += testdb::Hr(t + i * 1000, 160);
    QFile::copy(testdb::Create(sql), path);
    return path;
}

QString Garbage()
{
    const QString path = testenv::TempDir() + QStringLiteral("/kaputt.sqlite");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(4096, 'x'));
    return path;
}

// What the window shows and works on.
struct TState
{
    QString DBName, Profile, Tip;
    QStringList Tabs;
    QString Start, PulsMax;
    int HrRows = 0, GpsRows = 0;
    bool Tcx = false, Gpx = false;
    QString Readout;

    bool operator==(const TState &) const = default;
};

void PrintTo(const TState &s, std::ostream *os)
{
    *os << s.DBName.toStdString() << " | " << s.Profile.toStdString() << " | " << s.Tabs.join(",").toStdString()
        << " | " << s.Start.toStdString() << " | hr " << s.HrRows << " gps " << s.GpsRows;
}

TState StateOf(TTestForm &f)
{
    TState s;
    s.DBName = f.DBName;
    s.Profile = f.Label1->text();
    s.Tip = f.Label1->toolTip();
    for (int i = 0; i < f.TabControl1->count(); ++i)
        s.Tabs << f.TabControl1->tabText(i);
    s.Start = f.LabeledEdit1->text();
    s.PulsMax = f.LabeledEdit13->text();
    s.HrRows = f.ADS2.Active() ? f.ADS2.RecordCount() : 0;
    s.GpsRows = f.ADS3.Active() ? f.ADS3.RecordCount() : 0;
    s.Tcx = f.Button5->isEnabled();
    s.Gpx = f.Button3->isEnabled();
    s.Readout = f.ChartReadout->TextAt(1);
    return s;
}

// Drops a file on a widget of the window as a file manager does.
void DropFile(QWidget *target, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    ASSERT_TRUE(drop.isAccepted());
    // The file is opened once the drop has returned.
    QCoreApplication::processEvents();
}

class OpenDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { apptest::ErrorLog().clear(); }
    void TearDown() override { apptest::ErrorLog().clear(); }
};

} // namespace

TEST_F(OpenDatabaseTest, CtrlOOpensTheStartsDialogAndLoadsTheOtherDatabase)
{
    const QString a = DatabaseA();
    TTestForm f;
    f.Start(a);
    const TState before = StateOf(f);
    ASSERT_EQ(before.Tabs.size(), 2);
    EXPECT_EQ(before.Tip, QDir::toNativeSeparators(QFileInfo(a).absoluteFilePath()));
    ASSERT_TRUE(f.Button3->isEnabled());

    const QString b = DatabaseB();
    QString suffix;
    QStringList filters;
    f.OnOpenDialog = [&] {
        suffix = f.OpenDialog1->defaultSuffix();
        filters = f.OpenDialog1->nameFilters();
        return b;
    };
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(f.OpenDialogRuns, 1);
    EXPECT_EQ(suffix, QStringLiteral("sqlite"));
    EXPECT_EQ(filters, QStringList({"Datenbank (*.sqlite)", "Alle Dateien (*.*)"}));
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(" | ").toStdString();

    // The profile line, the tabs and the first event as a start with B.
    EXPECT_EQ(f.DBName, b);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Männlich (36), Größe: , Gewicht: 0"));
    EXPECT_EQ(f.Label1->toolTip(), QDir::toNativeSeparators(b));
    EXPECT_EQ(f.TabControl1->count(), 3);
    EXPECT_EQ(f.TabControl1->tabText(0), QStringLiteral("01.03.2017 11:00:00"));
    EXPECT_EQ(f.LabeledEdit1->text(), QStringLiteral("01.03.2017 11:00:00"));
    EXPECT_EQ(f.ADS2.RecordCount(), 5);
    EXPECT_EQ(f.ADS3.RecordCount(), 0);
    EXPECT_TRUE(f.Button5->isEnabled());
    // A's track is gone with A: no GPS export, no map, no overlay.
    EXPECT_FALSE(f.Button3->isEnabled());
    EXPECT_FALSE(f.Button7->isEnabled());
    EXPECT_FALSE(f.CheckBox1->isChecked());
    // The readout names B's zones (HRmax 190: 160 bpm is zone 4).
    EXPECT_EQ(f.ChartReadout->TextAt(1), QStringLiteral("11:00:00\n160 bpm (Anaerob)"));

    // Cancelling the dialog changes nothing.
    const TState loaded = StateOf(f);
    f.OnOpenDialog = [] { return QString(); };
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(f.OpenDialogRuns, 2);
    EXPECT_EQ(StateOf(f), loaded);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty());
}

TEST_F(OpenDatabaseTest, DroppingAFileOnTheWindowOpensIt)
{
    TTestForm f;
    f.Start(DatabaseA());
    const QString b = DatabaseB();
    // Also over a read-only box, which takes text drops of its own.
    DropFile(f.LabeledEdit1, b);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(" | ").toStdString();
    EXPECT_EQ(f.DBName, b);
    EXPECT_EQ(f.TabControl1->count(), 3);
    EXPECT_EQ(f.ADS2.RecordCount(), 5);

    DropFile(&f, DatabaseA());
    EXPECT_EQ(f.TabControl1->count(), 2);
    EXPECT_EQ(f.ADS3.RecordCount(), 30);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty());

    // A text drag is no file: the window doesn't take it.
    QMimeData text;
    text.setText(QStringLiteral("hallo"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(&f, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(OpenDatabaseTest, AFileThatCannotBeReadLeavesTheWindowAsItWas)
{
    const QString a = DatabaseA();
    TTestForm f;
    f.Start(a);
    f.SpeedButton1Click();
    const TState before = StateOf(f);
    ASSERT_EQ(before.Start, f.TabControl1->tabText(1));

    const QString noTables = testenv::TempDir() + QStringLiteral("/leer.sqlite");
    testdb::Exec(noTables, "CREATE TABLE other (x INTEGER);");
    const QString noSamples = testenv::TempDir() + QStringLiteral("/ohne_fbdata.sqlite");
    QFile::copy(testdb::Create(testdb::Event(T0, 600)), noSamples);
    testdb::Exec(noSamples, "DROP TABLE fbData;");
    const QString missing = testenv::TempDir() + QStringLiteral("/tippfehler.sqlite");

    const struct
    {
        QString Path;
        QString Message;
        bool ByDrop;
    } cases[] = {
        {Garbage(), QStringLiteral("Datenbank kann nicht gelesen werden: %1 (keine SQLite-Datenbank)"), true},
        {noTables, QStringLiteral("Datenbank kann nicht gelesen werden: %1 (Tabelle fehlt: config)"), false},
        {noSamples, QStringLiteral("Datenbank kann nicht gelesen werden: %1 (Tabelle fehlt: fbData)"), true},
        {missing, QStringLiteral("Datenbank nicht gefunden: %1"), false},
        {testenv::TempDir(), QStringLiteral("keine Datei: %1"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        apptest::ErrorLog().clear();
        if (c.ByDrop) {
            DropFile(f.PB_Puls, c.Path);
        } else {
            f.OnOpenDialog = [&] { return c.Path; };
            QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
        }
        EXPECT_EQ(apptest::ErrorLog(), QStringList{c.Message.arg(QDir::toNativeSeparators(c.Path))});
        EXPECT_EQ(StateOf(f), before);
        EXPECT_EQ(f.TabControl1->currentIndex(), 1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The file shown was not touched by any of it, and works on.
    f.SpeedButton2Click();
    EXPECT_EQ(f.ADS2.RecordCount(), 30);
    apptest::ErrorLog().clear();
}

TEST_F(OpenDatabaseTest, ADatabaseWithoutEventsLeavesNothingOfThePreviousEvent)
{
    TTestForm f;
    f.Start(DatabaseA());
    ASSERT_TRUE(f.Button5->isEnabled());
    const QString empty = testenv::TempDir() + QStringLiteral("/ohne_ereignisse.sqlite");
    QFile::copy(testdb::Create(), empty);
    ASSERT_TRUE(f.OpenDataBase(empty));
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(" | ").toStdString();
    EXPECT_EQ(f.TabControl1->count(), 0);
    EXPECT_EQ(f.LabeledEdit1->text(), QString());
    EXPECT_EQ(f.LabeledEdit13->text(), QString());
    EXPECT_EQ(f.LabeledEdit19->text(), QString());
    EXPECT_EQ(f.ADS2.RecordCount(), 0);
    EXPECT_EQ(f.ADS3.RecordCount(), 0);
    for (QPushButton *button : {f.Button5, f.Button3, f.Button6, f.Button7, f.Button8})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.ChartReadout->TextAt(1), QString());
    EXPECT_EQ(f.Label1->toolTip(), QDir::toNativeSeparators(empty));
}

TEST_F(OpenDatabaseTest, AFileCopiedOverTheOpenOneIsReadAsTheNewFile)
{
    // The way a fresh copy comes from the phone: cp over the file shown,
    // which keeps its inode. Made alike, the files carry the same change
    // counter.
    const QString dir = testenv::TempDir();
    const auto build = [&](int events, int samples, int puls, const QString &name) {
        QString sql = testdb::Conf("yearOfBirth", QString::number(QDate::currentDate().year() - 40));
        for (int e = 0; e < events; ++e)
            sql += testdb::Event(T0 + e * 86400000LL, 600);
        for (int i = 0; i < samples; ++i)
            sql += testdb::Hr(T0 + i * 1000, puls) + testdb::Gps(T0 + i * 1000, 9.5 + 0.001 * i, 48.1, 400);
        const QString path = dir + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::rename(testdb::Create(sql), path));
        return path;
    };
    // Of the same size, the files' headers also show the same page count.
    const QString live = build(2, 300, 120, QStringLiteral("offen.sqlite"));
    const QString faster = build(2, 300, 126, QStringLiteral("schneller.sqlite"));
    const QString third = build(3, 200, 130, QStringLiteral("drei.sqlite"));
    const auto copyInPlace = [&](const QString &from) {
        const auto inode = [&] {
            struct stat st;
            return ::stat(QFile::encodeName(live).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
        };
        const qint64 before = inode();
        QFile source(from), target(live);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ASSERT_TRUE(target.open(QIODevice::ReadWrite));
        ASSERT_TRUE(target.resize(0));
        ASSERT_EQ(target.write(source.readAll()), source.size());
        target.close();
        ASSERT_EQ(inode(), before);
    };

    TTestForm f;
    f.Start(live);
    ASSERT_EQ(f.ADS2.RecordCount(), 300);
    ASSERT_EQ(f.ChartReadout->TextAt(1), QStringLiteral("09:05:09\n120 bpm (Fettverbrennung)\n400,0 m"));

    // The next tab click reads the new file.
    copyInPlace(faster);
    f.SpeedButton1Click();
    f.SpeedButton2Click();
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(" | ").toStdString();
    EXPECT_EQ(f.ADS2.RecordCount(), 300);
    EXPECT_EQ(f.ADS3.RecordCount(), 300);
    EXPECT_EQ(f.ChartReadout->TextAt(1), QStringLiteral("09:05:09\n126 bpm (Fettverbrennung)\n400,0 m"));

    // Ctrl+O of the same path reads it whole again: three events now.
    copyInPlace(third);
    f.OnOpenDialog = [&] { return live; };
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(" | ").toStdString();
    EXPECT_EQ(f.TabControl1->count(), 3);
    EXPECT_EQ(f.ADS2.RecordCount(), 200);
}

namespace {

// Database B with a profile that never ends to read.
QString EndlessProfile()
{
    const QString path = DatabaseB();
    testdb::Exec(path, "ALTER TABLE config RENAME TO c0; CREATE VIEW config AS SELECT confName, confVal FROM c0 "
                       "UNION ALL SELECT 'pad', x FROM (WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                       "FROM r) SELECT x FROM r);");
    return path;
}

} // namespace

// The opener reads on its own thread: the window paints meanwhile, and
// Escape stops the read, said once, the window as it was.
TEST_F(OpenDatabaseTest, EscapeStopsAnOpenWhileTheWindowPaints)
{
    TTestForm f;
    f.Start(DatabaseA());
    const TState before = StateOf(f);
    int paints = 0;
    const auto paint = f.PB_Puls->OnPaint;
    f.PB_Puls->OnPaint = [&](QPainter &canvas) {
        ++paints;
        paint(canvas);
    };

    f.WaitForOpens = false;
    ASSERT_TRUE(f.OpenDataBase(EndlessProfile()));
    ASSERT_TRUE(f.Opening());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    f.PB_Puls->update();
    EXPECT_TRUE(apptest::WaitFor([&] { return paints > 0; }));
    EXPECT_TRUE(f.Opening());

    QCoreApplication::postEvent(f.TabControl1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(f.WaitForOpen());
    EXPECT_EQ(apptest::ErrorLog(), QStringList{ReadCancel::Message()});
    EXPECT_EQ(StateOf(f), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A second open (Ctrl+O, a drop) while one reads: the first stops without
// a word, the second shows.
TEST_F(OpenDatabaseTest, TheLastOpenWins)
{
    TTestForm f;
    f.Start(DatabaseA());
    f.WaitForOpens = false;
    ASSERT_TRUE(f.OpenDataBase(EndlessProfile()));
    ASSERT_TRUE(f.Opening());
    const QString b = DatabaseB();
    DropFile(&f, b);
    EXPECT_TRUE(f.WaitForOpen());
    EXPECT_TRUE(f.WaitForLoad());
    EXPECT_TRUE(apptest::ErrorLog().isEmpty()) << apptest::ErrorLog().join(" | ").toStdString();
    EXPECT_EQ(f.DBName, b);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Männlich (36), Größe: , Gewicht: 0"));
    EXPECT_EQ(f.TabControl1->count(), 3);
    EXPECT_EQ(f.ADS2.RecordCount(), 5);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
