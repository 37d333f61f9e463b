// Databases that are no activity database, or one in an awkward state, read
// through the library and through hartlyn-export: the message or the rows,
// and the database file's bytes unchanged. And the files hartlyn-export
// writes into pipes, devices, standard output and places it may not write.

#include "db/cl_config.h"
#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_trainingevent.h"
#include "db/read_cancel.h"
#include "db/sqlite_db.h"
#include "tests/cli/cli_run.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <pwd.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using clitest::RunCli;
using clitest::TRun;

namespace {

// 2016-06-13 07:05:09 UTC.
constexpr qint64 T0 = 1465801509000;

QString OneEvent()
{
    QString sql = testdb::Event(T0, 60);
    for (int s = 0; s < 60; s += 2)
        sql += testdb::Hr(T0 + s * 1000, 120) + testdb::Gps(T0 + s * 1000, 9.5 + s * 0.001, 48.1, 500);
    return sql;
}

QString WriteBytes(const QByteArray &bytes)
{
    const QString path = testenv::TempDir() + QStringLiteral("/pulsedb.sqlite");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray Bytes(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a shell command; true when it succeeded.
bool Shell(const QString &command)
{
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), command + QStringLiteral(" 2>/dev/null")}) == 0;
}

// Makes a folder unwritable also for root (the tests run as root): the
// immutable attribute. Undone when the guard ends.
class TLockedFolder
{
public:
    explicit TLockedFolder(const QString &dir) : FDir(dir)
    {
        FLocked = Shell(QStringLiteral("chattr +i '%1'").arg(dir)) &&
                  !QFile(QDir(dir).filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
        if (!FLocked)
            Shell(QStringLiteral("chattr -i '%1'").arg(dir));
    }
    ~TLockedFolder() { Shell(QStringLiteral("chattr -i '%1'").arg(FDir)); }
    bool Locked() const { return FLocked; }

private:
    QString FDir;
    bool FLocked = false;
};

// The event list and the first event's samples as the window reads them,
// through the one rule that names the file; the message of the first
// failure, or "events/hr/gps" counts.
QString ReadAll(const QString &db)
{
    try {
        return ReadingDatabase(db, [&] {
            const TDbSession session(db);
            TConfig config;
            config.SetDataBase(session);
            TRecordTable events, hr, gps;
            TTrainingevent reader;
            reader.SetDataBase(session);
            reader.SetDataSet(events);
            const TReadSnapshot snapshot(session);
            TfbData hrReader;
            hrReader.SetDataBase(session);
            hrReader.SetDataSet(hr, 0, 0);
            TGpsTrack gpsReader;
            gpsReader.SetDataBase(session);
            gpsReader.SetDataSet(gps, 0, 0);
            return QStringLiteral("%1/%2/%3").arg(events.RecordCount()).arg(hr.RecordCount()).arg(gps.RecordCount());
        });
    } catch (const EHartlynError &e) {
        return e.Message();
    }
}

QString Unreadable(const QString &db, const QString &cause)
{
    return QStringLiteral("Datenbank kann nicht gelesen werden: %1 (%2)").arg(db, cause);
}

// A database with a rollback journal beside it that a writer left in the
// middle of a change (the writer's files copied while its change was open):
// only a program that may write can finish the change.
QString WithHotJournal()
{
    const QString db = testdb::Create(OneEvent());
    const QString dir = testenv::TempDir();
    sqlite3 *writer = nullptr;
    sqlite3_open(db.toUtf8().constData(), &writer);
    // Without syncs the journal's header is complete at once, as it is
    // once a commit has begun.
    sqlite3_exec(writer, "PRAGMA synchronous=OFF; BEGIN; UPDATE fbData SET correctedHr = 1;", nullptr, nullptr,
                 nullptr);
    for (const QString &suffix : {QString(), QStringLiteral("-journal")})
        QFile::copy(db + suffix, dir + QStringLiteral("/pulsedb.sqlite") + suffix);
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    return dir + QStringLiteral("/pulsedb.sqlite");
}

// Whether the process has a handler for the signal (its SigCgt mask).
bool CatchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Whether the process waits in the system call (its number in /proc/PID/syscall).
bool InSystemCall(const QString &process, long call)
{
    QFile syscall(QStringLiteral("/proc/%1/syscall").arg(process));
    if (!syscall.open(QIODevice::ReadOnly))
        return false;
    return syscall.readAll().split(' ').value(0) == QByteArray::number(qlonglong(call));
}

// Waits until the condition holds (polling, no deadline of its own: the
// test's time limit ends a wait that never does).
void WaitUntil(const std::function<bool()> &condition)
{
    while (!condition())
        QThread::msleep(5);
}

} // namespace

TEST(HostileDatabases, MessageOrRowsAndTheFileStaysAsItWas)
{
    const QByteArray header = Bytes(testdb::Create(OneEvent())).left(4096);
    const struct
    {
        const char *Name;
        std::function<QString()> Make;
        // The library's reading of profile, events and samples: the cause of
        // its error, or event/heart-rate/GPS rows. hartlyn-export list: the
        // cause of its error, or the number of lines.
        QString Library;
        QString List;
    } cases[] = {
        {"not SQLite", [] { return WriteBytes(QByteArray(4096, 'x')); }, "keine SQLite-Datenbank",
         "keine SQLite-Datenbank"},
        {"an empty file", [] { return WriteBytes(QByteArray()); }, "Tabelle fehlt: config",
         "Tabelle fehlt: trainingevent"},
        {"cut after the first page", [&] { return WriteBytes(header); }, "Datei ist beschädigt",
         "Datei ist beschädigt"},
        {"other tables only",
         [] {
             const QString db = testenv::TempDir() + QStringLiteral("/other.sqlite");
             testdb::Exec(db, QStringLiteral("CREATE TABLE config (confName TEXT, confVal TEXT);"
                                             "CREATE TABLE other (x INTEGER);"));
             return db;
         },
         "Tabelle fehlt: trainingevent", "Tabelle fehlt: trainingevent"},
        {"no sample tables",
         [] {
             const QString db = testdb::Create(OneEvent());
             testdb::Exec(db, QStringLiteral("DROP TABLE fbData;"));
             return db;
         },
         "Tabelle fehlt: fbData", "Tabelle fehlt: fbData"},
        {"a column missing",
         [] {
             const QString db = testdb::Create(OneEvent());
             testdb::Exec(db, QStringLiteral("ALTER TABLE gpstrack DROP COLUMN altitude;"));
             return db;
         },
         "Spalte 'altitude' fehlt im Abfrageergebnis", "1"},
        {"a view on a table that is gone",
         [] {
             const QString db = testdb::Create(OneEvent());
             testdb::Exec(db, QStringLiteral("DROP TABLE config; CREATE TABLE c2 (confName TEXT, confVal TEXT);"
                                             "CREATE VIEW config AS SELECT * FROM c2; DROP TABLE c2;"));
             return db;
         },
         "Tabelle fehlt: main.c2", "1"},
        {"a table name with control characters",
         [] {
             const QString db = testdb::Create(OneEvent());
             // Clears the screen, sets the title, rings, returns to the line's
             // start and steps back, written raw.
             const QString name = QStringLiteral("\"\x1b[2J\x1b]0;x\a\r\b\"");
             testdb::Exec(db, QStringLiteral("CREATE TABLE %1 (timestamp INTEGER, correctedHr INTEGER); "
                                             "DROP TABLE fbData; CREATE VIEW fbData AS SELECT * FROM %1; "
                                             "DROP TABLE %1;")
                                  .arg(name));
             return db;
         },
         "Tabelle fehlt: main.\\x1b[2J\\x1b]0;x\\x07\\x0d\\x08",
         "Tabelle fehlt: main.\\x1b[2J\\x1b]0;x\\x07\\x0d\\x08"},
        {"a hot rollback journal", &WithHotJournal,
         "die Datenbank enthält eine unvollendete Änderung eines anderen Programms (pulsedb.sqlite-journal "
         "daneben); einmal in der App der Pulsuhr geöffnet, wird sie abgeschlossen. Es wurde nichts geändert",
         "die Datenbank enthält eine unvollendete Änderung eines anderen Programms (pulsedb.sqlite-journal "
         "daneben); einmal in der App der Pulsuhr geöffnet, wird sie abgeschlossen. Es wurde nichts geändert"},
        {"profile values at the ends of 32 bits",
         [] {
             return testdb::Create(OneEvent() + testdb::Conf(QStringLiteral("weight"), QStringLiteral("2147483647")) +
                                   testdb::Conf(QStringLiteral("yearOfBirth"), QStringLiteral("-2147483648")));
         },
         "1/30/30", "1"},
        {"a profile value of 5 MB",
         [] {
             return testdb::Create(OneEvent() + QStringLiteral("INSERT INTO config (confName, confVal) VALUES "
                                                               "('height', hex(zeroblob(2500000)));"));
         },
         "1/30/30", "1"},
        {"positions off the globe, altitudes beyond 100 km",
         [] {
             QString sql = testdb::Event(T0, 60);
             const double places[][3] = {{200.25, 95.5, 500}, {9.5, 48.1, 1e308}, {180, 48.1, 500},
                                         {179.9999996, 48.1, 500}, {9.5, -90.0000006, 500}, {-180, 90, -100000.5},
                                         {9.5, 48.1, 500}};
             int s = 0;
             for (const auto &p : places) {
                 sql += testdb::Hr(T0 + s * 1000, 120) + testdb::Gps(T0 + s * 1000, p[0], p[1], p[2]);
                 s += 2;
             }
             return testdb::Create(sql);
         },
         "1/7/7", "1"},
        {"empty tables", [] { return testdb::Create(); }, "0/0/0", "0"},
        {"WAL mode",
         [] {
             const QString db = testdb::Create(OneEvent());
             testdb::Exec(db, QStringLiteral("COMMIT; PRAGMA journal_mode=WAL; BEGIN;"));
             return db;
         },
         "1/30/30", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString db = c.Make();
        const QByteArray before = testdb::Hash(db);
        const bool rows = c.Library.front().isDigit();
        EXPECT_EQ(ReadAll(db), rows ? c.Library : Unreadable(db, c.Library));

        const TRun list = RunCli({QStringLiteral("--db"), db, QStringLiteral("list")});
        if (c.List.front().isDigit()) {
            EXPECT_EQ(list.Code, 0) << list.Err.toStdString();
            EXPECT_EQ(list.Out.count(QLatin1Char('\n')), c.List.toInt());
        } else {
            EXPECT_EQ(list.Code, 1);
            EXPECT_EQ(list.Err, Unreadable(db, c.List) + QLatin1Char('\n'));
        }
        const QString out = testenv::TempDir();
        for (const char *command : {"tcx", "gpx", "html"}) {
            const QString file = out + QStringLiteral("/a.") + QLatin1String(command);
            // With positions and heart rates: all the file can hold.
            const QString option = QLatin1String(command) == QLatin1String("tcx")   ? QStringLiteral("--gps")
                                   : QLatin1String(command) == QLatin1String("gpx") ? QStringLiteral("--hr")
                                                                                    : QString();
            QStringList args{QStringLiteral("--db"), db, QLatin1String(command), QStringLiteral("1"), file};
            if (!option.isEmpty())
                args << option;
            const TRun r = RunCli(args);
            EXPECT_TRUE(r.Code == 0 || (r.Code == 1 && r.Err.count('\n') == 1)) << command << r.Err.toStdString();
            // Whatever the database holds, a file written is valid.
            if (r.Code == 0 && QLatin1String(command) != QLatin1String("html")) {
                EXPECT_EQ(testenv::SchemaErrors(file, QLatin1String(command) + QStringLiteral("-with-extensions.xsd")),
                          QString())
                    << command;
            }
        }
        const TRun zones = RunCli({QStringLiteral("--db"), db, QStringLiteral("zones"), QStringLiteral("1")});
        EXPECT_TRUE(zones.Code == 0 || (zones.Code == 1 && zones.Err.count('\n') == 1)) << zones.Err.toStdString();
        EXPECT_TRUE(RunCli({QStringLiteral("--db"), db, QStringLiteral("all"), out}).Code <= 1);
        EXPECT_EQ(testdb::Hash(db), before);
    }
}

// Distances each finite whose sum is not: the TCX file has no distance from
// there on, and every file of `all` is written, valid.
TEST(HostileDatabases, DistancesThatAddUpBeyondDoublesAreExported)
{
    QString sql = testdb::Event(T0, 60);
    for (int s = 0; s < 60; s += 2)
        sql += testdb::Hr(T0 + s * 1000, 120) +
               testdb::Gps(T0 + s * 1000, 9.5 + s * 0.001, 48.1, 500, 2.5, s == 20 || s == 22 ? 1e308 : 2.5);
    const QString db = testdb::Create(sql);
    const QString dir = testenv::TempDir();
    const TRun tcx =
        RunCli({QStringLiteral("--db"), db, QStringLiteral("tcx"), QStringLiteral("1"), dir + QStringLiteral("/a.tcx")});
    EXPECT_EQ(tcx.Code, 0) << tcx.Err.toStdString();
    EXPECT_EQ(testenv::SchemaErrors(dir + QStringLiteral("/a.tcx"), QStringLiteral("tcx-with-extensions.xsd")), QString());
    EXPECT_EQ(Bytes(dir + QStringLiteral("/a.tcx")).count("<DistanceMeters>"), 1 + 11);
    const TRun all = RunCli({QStringLiteral("--db"), db, QStringLiteral("all"), dir + QStringLiteral("/alle"),
                             QStringLiteral("--formats"), QStringLiteral("tcx,gpx,html,fit")});
    EXPECT_EQ(all.Code, 0) << all.Err.toStdString();
    QString saved;
    for (const char *suffix : {"tcx", "gpx", "html", "fit"})
        saved += QStringLiteral("Gespeichert: %1/alle/Activity 13-06-2016 09_05_09.%2\n").arg(dir, QLatin1String(suffix));
    EXPECT_EQ(all.Out, saved + QStringLiteral("4 Dateien geschrieben.\n"));
}

TEST(HostileDatabases, AWalDatabaseInAFolderThatTakesNoFilesIsRead)
{
    const QString db = testdb::Create(OneEvent());
    testdb::Exec(db, QStringLiteral("COMMIT; PRAGMA journal_mode=WAL; BEGIN;"));
    const QString dir = QFileInfo(db).absolutePath();
    const QByteArray before = testdb::Hash(db);
    TLockedFolder locked(dir);
    if (!locked.Locked())
        GTEST_SKIP() << "chattr +i is not possible here (no CAP_LINUX_IMMUTABLE or no ext4)";
    EXPECT_EQ(ReadAll(db), QStringLiteral("1/30/30"));
    const TRun list = RunCli({QStringLiteral("--db"), db, QStringLiteral("list")});
    EXPECT_EQ(list.Code, 0) << list.Err.toStdString();
    EXPECT_EQ(list.Out.count(QLatin1Char('\t')), 6);
    EXPECT_EQ(testdb::Hash(db), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("pulsedb.sqlite")});
}

// The companion app writing: a reader waits for its lock, and what one load
// reads of both sample tables comes from one state of the file.
TEST(HostileDatabases, AWriterIsWaitedForAndASnapshotHoldsStill)
{
    {
        const QString db = testdb::Create(OneEvent());
        sqlite3 *writer = nullptr;
        ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &writer), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; INSERT INTO fbData (timestamp, correctedHr) VALUES (1, 1);",
                               nullptr, nullptr, nullptr), SQLITE_OK);
        // The writer gives up its lock once the reader sleeps in its wait
        // for it (the busy handler's sleep, seen in /proc).
        ReadCancel::Reset();
        std::atomic<pid_t> readerTid{0};
        QString read;
        std::thread reader([&] {
            readerTid.store(pid_t(::syscall(SYS_gettid)));
            read = ReadAll(db);
        });
        WaitUntil([&] {
            const pid_t tid = readerTid.load();
            return tid != 0 && InSystemCall(QStringLiteral("%1/task/%2").arg(getpid()).arg(tid), SYS_clock_nanosleep);
        });
        sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
        reader.join();
        EXPECT_EQ(read, QStringLiteral("1/30/30"));
        sqlite3_close(writer);
    }
    {
        const QString db = testdb::Create(OneEvent());
        testdb::Exec(db, QStringLiteral("COMMIT; PRAGMA journal_mode=WAL; BEGIN;"));
        sqlite3 *writer = nullptr;
        ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &writer), SQLITE_OK);
        const TDbSession session(db);
        const TReadSnapshot snapshot(session);
        TRecordTable hr, gps;
        TfbData hrReader;
        hrReader.SetDataBase(session);
        hrReader.SetDataSet(hr, 0, 0);
        // Both tables grow in one transaction between the two reads.
        ASSERT_EQ(sqlite3_exec(writer, "BEGIN; INSERT INTO fbData (timestamp, correctedHr) VALUES (9, 1);"
                                       "INSERT INTO gpstrack (timestamp, latitude) VALUES (9, 1); COMMIT;",
                               nullptr, nullptr, nullptr), SQLITE_OK);
        TGpsTrack gpsReader;
        gpsReader.SetDataBase(session);
        gpsReader.SetDataSet(gps, 0, 0);
        EXPECT_EQ(hr.RecordCount(), 30);
        EXPECT_EQ(gps.RecordCount(), 30);
        sqlite3_close(writer);
    }
}

// A view in place of a table that recurses without end: the read stops when
// asked, in the library and with Ctrl+C in hartlyn-export (code 130, no file).
TEST(HostileDatabases, AQueryThatNeverEndsCanBeCancelled)
{
    const QString db = testdb::Create(OneEvent());
    testdb::Exec(db, QStringLiteral("DROP TABLE fbData; CREATE VIEW fbData AS WITH RECURSIVE r(timestamp, correctedHr) "
                                    "AS (SELECT -1, 1 UNION ALL SELECT timestamp - 1, 1 FROM r) SELECT * FROM r;"));
    const QByteArray before = testdb::Hash(db);
    {
        // The stop comes from another thread in the middle of the endless
        // query.
        ReadCancel::Reset();
        std::atomic<bool> reading{true};
        std::thread stopper([&] {
            while (reading.load()) {
                ReadCancel::Request();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        EXPECT_EQ(ReadAll(db), ReadCancel::Message());
        reading.store(false);
        stopper.join();
        ReadCancel::Reset();
    }
    {
        // Another thread interrupts the session's connection (the window
        // stops its loader so): no flag set, the statement stops all the
        // same, and the session reads again afterwards.
        ReadCancel::Reset();
        const TDbSession session(db);
        std::atomic<bool> reading{true};
        std::thread stopper([&] {
            while (reading.load()) {
                session.Interrupt();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        TRecordTable hr;
        TfbData reader;
        reader.SetDataBase(session);
        EXPECT_THROW(reader.SetDataSet(hr, 0, 0), EHartlynError);
        reading.store(false);
        stopper.join();
        TConfig config;
        config.SetDataBase(session);
        EXPECT_NO_THROW(config.GetCaptionText());
    }
    // Ctrl+C once hartlyn-export catches it: in the endless read, and while
    // it waits in open() for the reader of a pipe that has none; SIGTERM and
    // SIGHUP alike, with their own codes.
    const QString dir = testenv::TempDir();
    const QString out = dir + QStringLiteral("/a.tcx");
    const QString old = dir + QStringLiteral("/alt.tcx");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    const QString fifo = dir + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString plain = testdb::Create(OneEvent());
    const struct
    {
        QStringList Args;
        int Signal;
        long WaitIn; // a system call the program is to wait in first, or -1
        QString Err;
    } cases[] = {
        {{QStringLiteral("--db"), db, QStringLiteral("list")}, SIGINT, -1, ReadCancel::Message()},
        {{QStringLiteral("--db"), db, QStringLiteral("tcx"), QStringLiteral("1"), out}, SIGINT, -1, ReadCancel::Message()},
        {{QStringLiteral("--db"), plain, QStringLiteral("tcx"), QStringLiteral("1"), fifo}, SIGINT, SYS_openat,
         QStringLiteral("Schreiben abgebrochen: ") + fifo},
        {{QStringLiteral("--db"), db, QStringLiteral("tcx"), QStringLiteral("1"), old}, SIGTERM, -1, ReadCancel::Message()},
        {{QStringLiteral("--db"), db, QStringLiteral("all"), dir}, SIGHUP, -1, ReadCancel::Message()},
        {{QStringLiteral("--db"), plain, QStringLiteral("gpx"), QStringLiteral("1"), fifo}, SIGTERM, SYS_openat,
         QStringLiteral("Schreiben abgebrochen: ") + fifo},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString() + " " + strsignal(c.Signal));
        const TRun r = RunCli(c.Args, {}, QStringLiteral(HARTLYN_EXPORT_EXE), [&](QProcess &p) {
            const qint64 pid = p.processId();
            WaitUntil([&] { return CatchesSignal(pid, c.Signal) && (c.WaitIn < 0 || InSystemCall(QString::number(pid), c.WaitIn)); });
            ::kill(pid_t(pid), c.Signal);
        });
        EXPECT_EQ(r.Code, 128 + c.Signal);
        EXPECT_EQ(r.Err, c.Err + QLatin1Char('\n'));
        EXPECT_TRUE(r.Out.isEmpty());
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({QStringLiteral("alt.tcx"), QStringLiteral("pipe")}));
    EXPECT_EQ(Bytes(old), QByteArray("alt"));
    EXPECT_EQ(testdb::Hash(db), before);
}

// Where the export goes: a pipe, a device, standard output are written in
// place; a regular file is replaced; a failure says why.
TEST(ExportTargets, NonRegularFilesAreWrittenInPlace)
{
    const QString db = testdb::Create(OneEvent());
    const QString dir = testenv::TempDir();
    const QString reference = dir + QStringLiteral("/ref.tcx");
    ASSERT_EQ(RunCli({QStringLiteral("--db"), db, QStringLiteral("tcx"), QStringLiteral("1"), reference}).Code, 0);
    const QByteArray expected = Bytes(reference);
    ASSERT_FALSE(expected.isEmpty());

    // Standard output.
    const TRun out = RunCli({QStringLiteral("--db"), db, QStringLiteral("tcx"), QStringLiteral("1"), QStringLiteral("-")});
    EXPECT_EQ(out.Code, 0) << out.Err.toStdString();
    EXPECT_EQ(out.OutBytes, expected);

    // A named pipe keeps being a pipe, and its reader gets the file.
    const QString fifo = dir + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly))
            received = f.readAll();
    });
    const TRun piped = RunCli({QStringLiteral("--db"), db, QStringLiteral("tcx"), QStringLiteral("1"), fifo});
    reader.join();
    EXPECT_EQ(piped.Code, 0) << piped.Err.toStdString();
    EXPECT_EQ(received, expected);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // Devices stay devices: /dev/null takes it, /dev/full is full.
    const struct
    {
        const char *Target;
        int Code;
        const char *Err;
    } devices[] = {
        {"/dev/null", 0, ""},
        {"/dev/full", 1, "Datei kann nicht geschrieben werden: /dev/full (kein Platz mehr auf dem Datenträger)\n"},
    };
    for (const auto &d : devices) {
        SCOPED_TRACE(d.Target);
        const TRun r = RunCli({QStringLiteral("--db"), db, QStringLiteral("tcx"), QStringLiteral("1"), QLatin1String(d.Target)});
        EXPECT_EQ(r.Code, d.Code);
        EXPECT_EQ(r.Err, QString::fromUtf8(d.Err));
        ASSERT_EQ(::stat(d.Target, &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({QStringLiteral("pipe"), QStringLiteral("ref.tcx")}));
}

TEST(ExportTargets, WriteErrorsSayWhy)
{
    const QString db = testdb::Create(OneEvent());
    const QString dir = testenv::TempDir();
    const QString file = dir + QStringLiteral("/schon-da.txt");
    QFile(file).open(QIODevice::WriteOnly);
    const QString locked = testenv::TempDir();
    const QString cannot = QStringLiteral("Datei kann nicht geschrieben werden: %1 (%2)\n");
    const struct
    {
        const char *Name;
        QStringList Args;
        QString Err;
    } cases[] = {
        {"folder missing", {QStringLiteral("tcx"), QStringLiteral("1"), dir + QStringLiteral("/fehlt/a.tcx")},
         cannot.arg(dir + QStringLiteral("/fehlt/a.tcx"), QStringLiteral("Ordner nicht gefunden"))},
        {"a file as folder", {QStringLiteral("gpx"), QStringLiteral("1"), file + QStringLiteral("/a.gpx")},
         cannot.arg(file + QStringLiteral("/a.gpx"), QStringLiteral("ein Teil des Pfads ist kein Ordner"))},
        {"a folder as file", {QStringLiteral("html"), QStringLiteral("1"), dir},
         cannot.arg(dir, QStringLiteral("ist ein Ordner"))},
        {"all into a file", {QStringLiteral("all"), file}, file + QStringLiteral(" ist eine Datei, kein Ordner.\n")},
        {"no permission", {QStringLiteral("tcx"), QStringLiteral("1"), locked + QStringLiteral("/a.tcx")},
         cannot.arg(locked + QStringLiteral("/a.tcx"), QStringLiteral("keine Berechtigung"))},
    };
    TLockedFolder guard(locked);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        if (QLatin1String(c.Name) == QLatin1String("no permission") && !guard.Locked()) {
            std::cout << "[  SKIPPED ] no permission: chattr +i is not possible here\n";
            continue;
        }
        const TRun r = RunCli(QStringList{QStringLiteral("--db"), db} + c.Args);
        EXPECT_EQ(r.Code, 1);
        EXPECT_EQ(r.Err, c.Err);
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("schon-da.txt")});
}

// The database is never an export's target: not by its name, a link, a
// second name of the same file, nor as one of the files SQLite keeps beside
// it (also through a linked folder, before they exist).
TEST(ExportTargets, TheDatabaseItselfIsNoTarget)
{
    const QString db = testdb::Create(OneEvent());
    const QString dir = QFileInfo(db).absolutePath();
    const QString linkedDir = testenv::TempDir() + QStringLiteral("/ordner");
    ASSERT_TRUE(QFile::link(dir, linkedDir));
    ASSERT_TRUE(QFile::link(db, dir + QStringLiteral("/link.tcx")));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(),
                     QFile::encodeName(dir + QStringLiteral("/hard.tcx")).constData()),
              0);
    const QByteArray before = testdb::Hash(db);
    const QString itself = QStringLiteral("das ist die geöffnete Datenbank");
    const QString beside = QStringLiteral("das ist eine Datei der geöffneten Datenbank");
    const struct
    {
        QString Target;
        QString Reason;
    } cases[] = {
        {db, itself},
        {dir + QStringLiteral("/link.tcx"), itself},
        {dir + QStringLiteral("/hard.tcx"), itself},
        {db + QStringLiteral("-journal"), beside},
        {db + QStringLiteral("-wal"), beside},
        {linkedDir + QStringLiteral("/pulsedb.sqlite-shm"), beside},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Target.toStdString());
        for (const char *command : {"tcx", "html"}) {
            const TRun r = RunCli({QStringLiteral("--db"), db, QLatin1String(command), QStringLiteral("1"), c.Target});
            EXPECT_EQ(r.Code, 1);
            EXPECT_EQ(r.Err, QStringLiteral("Datei kann nicht geschrieben werden: %1 (%2)\n").arg(c.Target, c.Reason));
        }
    }
    EXPECT_EQ(testdb::Hash(db), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({QStringLiteral("hard.tcx"), QStringLiteral("link.tcx"), QStringLiteral("pulsedb.sqlite")}));
}

// A file without write permission in a folder that takes files is left as
// it is, as cp and editors do (also for root, who could write it).
TEST(ExportTargets, AReadOnlyFileIsLeftAlone)
{
    const QString db = testdb::Create(OneEvent());
    const QString dir = testenv::TempDir();
    const QString file = dir + QStringLiteral("/alt.gpx");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    ASSERT_TRUE(QFile::link(file, dir + QStringLiteral("/link.gpx")));
    for (const QString &target : {file, dir + QStringLiteral("/link.gpx")}) {
        for (const char *command : {"tcx", "gpx"}) {
            const TRun r = RunCli({QStringLiteral("--db"), db, QLatin1String(command), QStringLiteral("1"), target});
            EXPECT_EQ(r.Code, 1) << command;
            EXPECT_EQ(r.Err, QStringLiteral("Datei ist schreibgeschützt: %1\n").arg(target)) << command;
        }
    }
    EXPECT_EQ(Bytes(file), QByteArray("old"));
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({QStringLiteral("alt.gpx"), QStringLiteral("link.gpx")}));
}

namespace {

// A second user of the machine for the test's life (made with useradd, so
// only as root); its uid owns the links it is said to have put somewhere.
class TSecondUser
{
public:
    TSecondUser() : FName(QStringLiteral("hartlyn-t%1").arg(::getpid()))
    {
        if (::geteuid() != 0)
            return;
        if (QProcess::execute(QStringLiteral("useradd"), {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                                          QStringLiteral("--user-group"), QStringLiteral("--shell"),
                                                          QStringLiteral("/usr/sbin/nologin"), FName}) != 0)
            return;
        FMade = true;
        if (const passwd *entry = ::getpwnam(QFile::encodeName(FName).constData())) {
            FUid = entry->pw_uid;
            FGid = entry->pw_gid;
        }
    }
    ~TSecondUser()
    {
        if (FMade)
            QProcess::execute(QStringLiteral("userdel"), {FName});
    }
    bool Made() const { return FMade && FUid != 0; }
    uid_t Uid() const { return FUid; }
    gid_t Gid() const { return FGid; }

private:
    QString FName;
    bool FMade = false;
    uid_t FUid = 0;
    gid_t FGid = 0;
};

} // namespace

// A link that another user put into a shared folder (sticky and writable for
// everyone, as /tmp) is not followed, as the kernel's protected_symlinks
// doesn't follow it, also where the kernel is told not to protect: the file
// it points to stays; `all` writes the other files and ends with code 1. A
// link of the user's own or of the folder's owner is written through.
TEST(ExportTargets, AnotherUsersLinkInASharedFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second user can only be made as root";
    const TSecondUser other;
    if (!other.Made())
        GTEST_SKIP() << "useradd could not make a second user";
    const QString db = testdb::Create(OneEvent());
    const QString victim = testenv::TempDir() + QStringLiteral("/meine.tcx");
    const auto keep = [&] {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("meins");
    };
    // Makes a folder of the mode and owner with a link of the owner to the
    // victim's file in it.
    const auto plant = [&](const QString &name, mode_t mode, uid_t folderOwner, uid_t linkOwner) {
        const QString dir = testenv::TempDir() + QStringLiteral("/geteilt");
        const QString link = dir + QLatin1Char('/') + name;
        EXPECT_TRUE(QDir().mkdir(dir));
        EXPECT_EQ(::chmod(QFile::encodeName(dir).constData(), mode), 0);
        EXPECT_EQ(::chown(QFile::encodeName(dir).constData(), folderOwner, folderOwner == 0 ? 0 : other.Gid()), 0);
        EXPECT_TRUE(QFile::link(victim, link));
        EXPECT_EQ(::lchown(QFile::encodeName(link).constData(), linkOwner, linkOwner == 0 ? 0 : other.Gid()), 0);
        return link;
    };
    const uid_t me = ::geteuid();
    const struct
    {
        const char *Name;
        mode_t Mode;
        uid_t FolderOwner, LinkOwner;
        bool Refused;
    } cases[] = {
        {"another user's link in a sticky folder for everyone", 01777, me, other.Uid(), true},
        {"the same folder not sticky", 0777, me, other.Uid(), false},
        {"the same folder not writable for everyone", 01775, me, other.Uid(), false},
        {"the link of the folder's owner", 01777, other.Uid(), other.Uid(), false},
        {"the user's own link", 01777, other.Uid(), me, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        keep();
        const QString link = plant(QStringLiteral("a.tcx"), c.Mode, c.FolderOwner, c.LinkOwner);
        const TRun r = RunCli({QStringLiteral("--db"), db, QStringLiteral("tcx"), QStringLiteral("1"), link});
        EXPECT_EQ(r.Code, c.Refused ? 1 : 0);
        EXPECT_EQ(r.Err, c.Refused ? QStringLiteral("Ziel ist eine fremde Verknüpfung: %1\n").arg(link) : QString());
        EXPECT_EQ(Bytes(victim) == "meins", c.Refused);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }

    // `all` into the shared folder, the link by the name of its TCX file.
    const QString names = testenv::TempDir();
    ASSERT_EQ(RunCli({QStringLiteral("--db"), db, QStringLiteral("all"), names}).Code, 0);
    QStringList files = QDir(names).entryList(QDir::Files);
    const QStringList tcx = files.filter(QStringLiteral(".tcx"));
    ASSERT_EQ(tcx.size(), 1);
    keep();
    const QString link = plant(tcx.front(), 01777, me, other.Uid());
    const QString dir = QFileInfo(link).absolutePath();
    const TRun all = RunCli({QStringLiteral("--db"), db, QStringLiteral("all"), dir});
    EXPECT_EQ(all.Code, 1);
    EXPECT_EQ(all.Err, QStringLiteral("Ziel ist eine fremde Verknüpfung: %1\n").arg(link));
    // Every file but the refused one is said to be saved.
    QString saved;
    for (const char *suffix : {"tcx", "gpx", "html"}) {
        const QString file = QDir(dir).filePath(QFileInfo(tcx.front()).completeBaseName() + "." + suffix);
        if (file != link)
            saved += QStringLiteral("Gespeichert: %1\n").arg(file);
    }
    EXPECT_EQ(all.Out, saved + QStringLiteral("%1 Dateien geschrieben.\n").arg(files.size() - 1));
    EXPECT_EQ(Bytes(victim), QByteArray("meins"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::System), files);
}
