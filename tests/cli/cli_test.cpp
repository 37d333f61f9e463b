// hartlyn-export as a user runs it: exit codes, messages, and the files of
// each command on small databases.

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_lib.h"
#include "db/cl_trainingevent.h"
#include "export/export_formats.h"
#include "tests/cli/cli_run.h"
#include "tests/support/outside_programs.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tools/demo_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using clitest::RunCli;
using clitest::LoadedCounts;
using clitest::TLoadedCounts;
using clitest::TRun;

using testenv::SchemaErrors;

QByteArray Bytes(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 2016-06-13 07:05:09 UTC: 09:05:09 in Berlin.
constexpr qint64 T0 = 1465801509000;

// Three events: a run with GPS spread over 0.02 degree, an indoor one with
// GPS on the spot, one without any samples. Samples outside every event and
// on the window's bounds.
QString ThreeEvents()
{
    QString sql = testdb::Event(T0, 60, 523.04, 1234.96) + testdb::Event(T0 + 3600000, 30, 99.95, 0.04) +
                  testdb::Event(T0 + 7200000, 10, 0, 0);
    sql += testdb::Hr(T0 - 1000, 77); // before the first event
    for (int s = 0; s <= 60; ++s)     // both bounds inside
        sql += testdb::Hr(T0 + s * 1000, 100 + s % 50);
    sql += testdb::Hr(T0 + 61000, 78); // after it
    for (int s = 0; s < 30; s += 2)
        sql += testdb::Gps(T0 + s * 1000, 9.5 + s * 0.001, 48.1, 500.0 + s);
    for (int s = 0; s <= 30; ++s)
        sql += testdb::Hr(T0 + 3600000 + s * 1000, 90);
    for (int s = 0; s < 30; s += 3)
        sql += testdb::Gps(T0 + 3600000 + s * 1000, 9.5, 48.1 + s * 0.0001, 500.0);
    return testdb::Create(sql);
}


// What `all` printed for the files in dir: a line "Gespeichert: PATH" for
// each, as the window's status line says it, and the count.
void ExpectSaved(const QString &out, const QString &dir, int count, const QStringList &pattern = {})
{
    QStringList lines = out.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeLast().toStdString(), QStringLiteral("%1 Dateien geschrieben.").arg(count).toStdString());
    QStringList expected;
    for (const QString &name : QDir(dir).entryList(pattern, QDir::Files))
        expected << SavedText(QDir(dir).filePath(name));
    lines.sort();
    expected.sort();
    EXPECT_EQ(lines.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
}

} // namespace

TEST(Cli, WrongArgumentsGiveUsageAndCode2)
{
    const QString db = ThreeEvents();
    const QStringList cases[] = {
        {},
        {QStringLiteral("export")},
        {QStringLiteral("list"), QStringLiteral("extra")},
        {QStringLiteral("tcx"), QStringLiteral("1")},
        {QStringLiteral("tcx"), QStringLiteral("eins"), QStringLiteral("x.tcx")},
        {QStringLiteral("tcx"), QStringLiteral("1"), QStringLiteral("x.tcx"), QStringLiteral("--gps"), QStringLiteral("--no-gps")},
        {QStringLiteral("gpx"), QStringLiteral("1"), QStringLiteral("x.gpx"), QStringLiteral("--gps")},
        {QStringLiteral("fit"), QStringLiteral("1"), QStringLiteral("x.fit"), QStringLiteral("--hr")},
        {QStringLiteral("fit"), QStringLiteral("1")},
        {QStringLiteral("list"), QStringLiteral("--hr")},
        {QStringLiteral("all"), QStringLiteral("."), QStringLiteral("--formats"), QStringLiteral("tcx,kml")},
        {QStringLiteral("--bogus"), QStringLiteral("list")},
        {QStringLiteral("list"), QStringLiteral("--db")},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(QStringList{QStringLiteral("--db"), db} + args);
        EXPECT_EQ(r.Code, 2);
        EXPECT_TRUE(r.Err.contains(QLatin1String("Aufruf:"))) << r.Err.toStdString();
        EXPECT_FALSE(r.Err.section(QLatin1Char('\n'), 0, 0).isEmpty());
        EXPECT_TRUE(r.Out.isEmpty());
    }
}

TEST(Cli, HelpListsCommandsAndOptions)
{
    const TRun r = RunCli({QStringLiteral("--help")});
    EXPECT_EQ(r.Code, 0);
    for (const char *word : {"list", "tcx N DATEI", "gpx N DATEI", "html N DATEI", "fit N DATEI", "all ORDNER", "--db", "--gps",
                             "--no-gps", "--hr", "--formats", "HARTLYN_DB", "Rückgabewert"})
        EXPECT_TRUE(r.Out.contains(QString::fromUtf8(word))) << word;
}

// Missing or unreadable database, no such event, unwritable file: code 1 and
// one German line on stderr; no file is left behind.
TEST(Cli, FailuresGiveOneLineAndCode1)
{
    const QString db = ThreeEvents();
    const QString dir = testenv::TempDir();
    const QString garbage = QDir(dir).filePath(QStringLiteral("garbage.sqlite"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QString noTables = testenv::TempDir() + QStringLiteral("/empty.sqlite");
    testdb::Exec(noTables, QStringLiteral("CREATE TABLE other (x INTEGER);"));
    // Something that is there by the name, but no file.
    const QString folder = dir + QStringLiteral("/ordner.sqlite");
    const QString fifo = dir + QStringLiteral("/pipe.sqlite");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const struct
    {
        QStringList args;
        QStringList env;
        QString message; // the start of the line
        QString file;    // must not exist afterwards
    } cases[] = {
        {{QStringLiteral("--db"), dir + QStringLiteral("/nichts.sqlite"), QStringLiteral("list")},
         {},
         QStringLiteral("Datenbank nicht gefunden: ") + dir + QStringLiteral("/nichts.sqlite"),
         {}},
        {{QStringLiteral("list")},
         {QStringLiteral("HARTLYN_DB=") + dir + QStringLiteral("/fehlt.sqlite")},
         QStringLiteral("Datenbank nicht gefunden: ") + dir + QStringLiteral("/fehlt.sqlite\n"),
         {}},
        {{QStringLiteral("--db"), folder, QStringLiteral("list")}, {}, QStringLiteral("keine Datei: ") + folder + '\n', {}},
        {{QStringLiteral("--db"), fifo, QStringLiteral("tcx"), QStringLiteral("1"), dir + QStringLiteral("/a.tcx")},
         {},
         QStringLiteral("keine Datei: ") + fifo + '\n',
         dir + QStringLiteral("/a.tcx")},
        {{QStringLiteral("list")}, {QStringLiteral("HARTLYN_DB=") + folder}, QStringLiteral("keine Datei: ") + folder + '\n', {}},
        {{QStringLiteral("--db"), garbage, QStringLiteral("list")},
         {},
         QStringLiteral("Datenbank kann nicht gelesen werden: ") + garbage,
         {}},
        {{QStringLiteral("--db"), noTables, QStringLiteral("list")},
         {},
         QStringLiteral("Datenbank kann nicht gelesen werden: ") + noTables,
         {}},
        {{QStringLiteral("--db"), db, QStringLiteral("tcx"), QStringLiteral("4"), dir + QStringLiteral("/a.tcx")},
         {},
         QStringLiteral("Ereignis 4 gibt es nicht (1 bis 3)."),
         dir + QStringLiteral("/a.tcx")},
        {{QStringLiteral("--db"), db, QStringLiteral("gpx"), QStringLiteral("0"), dir + QStringLiteral("/a.gpx")},
         {},
         QStringLiteral("Ereignis 0 gibt es nicht (1 bis 3)."),
         dir + QStringLiteral("/a.gpx")},
        {{QStringLiteral("--db"), db, QStringLiteral("html"), QStringLiteral("1"), dir + QStringLiteral("/fehlt/a.html")},
         {},
         QStringLiteral("Datei kann nicht geschrieben werden: ") + dir + QStringLiteral("/fehlt/a.html (Ordner nicht gefunden)"),
         dir + QStringLiteral("/fehlt/a.html")},
        {{QStringLiteral("--db"), db, QStringLiteral("all"), garbage + QStringLiteral("/unter")},
         {},
         QStringLiteral("Ordner kann nicht angelegt werden: ") + garbage + QStringLiteral("/unter"),
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(c.args, c.env);
        EXPECT_EQ(r.Code, 1);
        EXPECT_TRUE(r.Err.startsWith(c.message)) << r.Err.toStdString();
        EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << r.Err.toStdString();
        if (!c.file.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.file));
        }
    }
}

// Without --db: HARTLYN_DB (in place of the built-in path), then
// pulsedb.sqlite beside the program.
TEST(Cli, DatabaseSearch)
{
    const QString configured = ThreeEvents();
    // A copy of the program with a one-event database beside it.
    const QString programDir = testenv::TempDir();
    const QString program = QDir(programDir).filePath(QStringLiteral("hartlyn-export"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HARTLYN_EXPORT_EXE), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    ASSERT_TRUE(QFile::copy(testdb::Create(testdb::Event(T0, 10)), QDir(programDir).filePath(QStringLiteral("pulsedb.sqlite"))));

    const auto lines = [&](const QString &exe, const QStringList &env) {
        const TRun r = RunCli({QStringLiteral("list")}, env, exe);
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        return r.Out.count(QLatin1Char('\n'));
    };
    EXPECT_EQ(lines(program, {QStringLiteral("HARTLYN_DB=") + configured}), 3) << "HARTLYN_DB first";
    // A HARTLYN_DB that names no file is said, not passed over.
    const TRun missing =
        RunCli({QStringLiteral("list")}, {QStringLiteral("HARTLYN_DB=") + programDir + QStringLiteral("/nichts.sqlite")},
               program);
    EXPECT_EQ(missing.Code, 1);
    EXPECT_EQ(missing.Err, QStringLiteral("Datenbank nicht gefunden: ") + programDir + QStringLiteral("/nichts.sqlite\n"));
    EXPECT_EQ(lines(program, {QStringLiteral("HARTLYN_DB=")}), 1) << "built-in path missing";
    EXPECT_EQ(lines(QStringLiteral(HARTLYN_EXPORT_EXE), {QStringLiteral("HARTLYN_DB=") + configured}), 3);
}

// One line per event; the counts are those the window's loaders find for
// the event's window.
TEST(Cli, ListLinesAndCounts)
{
    const QString db = ThreeEvents();
    const TRun r = RunCli({QStringLiteral("--db"), db, QStringLiteral("list")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out.toStdString(), "1\t13.06.2016 09:05:09\t00:01:00\t1235.0\t523.0\t61\t15\n"
                                   "2\t13.06.2016 10:05:09\t00:00:30\t0.0\t100.0\t31\t10\n"
                                   "3\t13.06.2016 11:05:09\t00:00:10\t0.0\t0.0\t0\t0\n");

    // Captions follow the user's locale, German where the system has none.
    const TRun c = RunCli({QStringLiteral("--db"), db, QStringLiteral("list")},
                          {QStringLiteral("LC_ALL=C"), QStringLiteral("LANG=C")});
    EXPECT_TRUE(c.Out.startsWith(QStringLiteral("1\t13.06.2016 09:05:09\t00:01:00\t"))) << c.Out.toStdString();
    const TRun en = RunCli({QStringLiteral("--db"), db, QStringLiteral("list")},
                           {QStringLiteral("LC_ALL=en_GB.UTF-8"), QStringLiteral("LANG=en_GB.UTF-8")});
    EXPECT_TRUE(en.Out.startsWith(QStringLiteral("1\t13/06/2016 09:05:09\t00:01:00\t1235.0\t"))) << en.Out.toStdString();

    // The same counts as loading each event.
    TRecordTable events;
    TTrainingevent reader;
    reader.SetDataBase(TDbSession(db));
    reader.SetDataSet(events);
    const QStringList lines = r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i < events.RecordCount(); ++i) {
        const TLoadedCounts loaded = LoadedCounts(db, events, i);
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        EXPECT_EQ(cells.at(5).toInt(), loaded.Hr);
        EXPECT_EQ(cells.at(6).toInt(), loaded.Gps);
    }
}

// Every zone the system can name, as TZ spells it; no TZ at all reads the
// system's /etc/localtime. A zone that can't be read fails with the message.
TEST(Cli, ListUnderEveryZoneSpelling)
{
    const QString db = ThreeEvents();
    const struct {
        const char *tz;
        const char *first;
    } cases[] = {
        {"UTC", "07:05:09"},
        {"Etc/UTC", "07:05:09"},
        {"GMT", "07:05:09"},
        {"UTC0", "07:05:09"},
        {"/usr/share/zoneinfo/UTC", "07:05:09"},
        {"/usr/share/zoneinfo/Europe/Berlin", "09:05:09"},
        {":Europe/Berlin", "09:05:09"},
        {"America/Sao_Paulo", "04:05:09"},
        {"Australia/Lord_Howe", "17:35:09"},
    };
    for (const auto &c : cases) {
        const TRun r = RunCli({QStringLiteral("--db"), db, QStringLiteral("list")},
                              {QStringLiteral("TZ=") + QLatin1String(c.tz)});
        EXPECT_EQ(r.Code, 0) << c.tz << ": " << r.Err.toStdString();
        EXPECT_TRUE(r.Out.startsWith(QStringLiteral("1\t13.06.2016 %1\t00:01:00\t").arg(QLatin1String(c.first))))
            << c.tz << ": " << r.Out.toStdString();
    }
    // Without TZ the system's own zone; it names one Qt can read.
    const TRun system = RunCli({QStringLiteral("--db"), db, QStringLiteral("list")}, {QStringLiteral("TZ=")});
    EXPECT_EQ(system.Code, 0) << system.Err.toStdString();

    const TRun bad = RunCli({QStringLiteral("--db"), db, QStringLiteral("list")},
                            {QStringLiteral("TZ=Nirgendwo/Stadt")});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_TRUE(bad.Err.contains(QStringLiteral("Zeitzone ungültig"))) << bad.Err.toStdString();
}

// tcx: GPS positions as the check box would be set (a spread over 0.01
// degree), or as --gps / --no-gps say; distance and calories as the summary
// shows them. gpx --hr and html write what their buttons write.
TEST(Cli, SingleEventExports)
{
    const QString db = ThreeEvents();
    const QString dir = testenv::TempDir();
    const auto tcx = [&](const char *event, const QStringList &extra) {
        const QString file = QDir(dir).filePath(QStringLiteral("e%1.tcx").arg(QLatin1String(event)));
        const TRun r = RunCli(QStringList{QStringLiteral("--db"), db, QStringLiteral("tcx"), QLatin1String(event), file} + extra);
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
        EXPECT_EQ(SchemaErrors(file, "tcx-with-extensions.xsd"), QString());
        return QString::fromUtf8(Bytes(file));
    };
    const QString moving = tcx("1", {});
    EXPECT_TRUE(moving.contains(QLatin1String("<Position>")));
    EXPECT_TRUE(moving.contains(QLatin1String("        <DistanceMeters>1235.0</DistanceMeters>\r\n")));
    EXPECT_TRUE(moving.contains(QLatin1String("        <Calories>523</Calories>\r\n")));
    EXPECT_FALSE(tcx("1", {QStringLiteral("--no-gps")}).contains(QLatin1String("<Position>")));
    EXPECT_FALSE(tcx("2", {}).contains(QLatin1String("<Position>")));
    const QString forced = tcx("2", {QStringLiteral("--gps")});
    EXPECT_TRUE(forced.contains(QLatin1String("<Position>")));
    EXPECT_TRUE(forced.contains(QLatin1String("        <Calories>100</Calories>\r\n")));

    const QString gpx = QDir(dir).filePath(QStringLiteral("e1.gpx"));
    TRun r = RunCli({QStringLiteral("--db"), db, QStringLiteral("gpx"), QStringLiteral("1"), gpx, QStringLiteral("--hr")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(SchemaErrors(gpx, "gpx-with-extensions.xsd"), QString());
    EXPECT_EQ(QString::fromUtf8(Bytes(gpx)).count(QLatin1String("<gpxtpx:hr>")), 15);

    const QString html = QDir(dir).filePath(QStringLiteral("e2.html"));
    r = RunCli({QStringLiteral("--db"), db, QStringLiteral("html"), QStringLiteral("2"), html});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QString page = QString::fromUtf8(Bytes(html));
    EXPECT_EQ(page.count(QLatin1String("\r\n")), 54 + 10);
    EXPECT_TRUE(page.contains(QLatin1String("\r\nAddMarker(10, 9.500000, 48.102700);\r\n")));
}

// fit: a FIT activity file, with the positions whatever the check-box rule
// would say, without them with --no-gps; standard output, a pipe and a
// device get the same bytes as a file, and a file of that name is replaced.
TEST(Cli, FitExports)
{
    const QString db = ThreeEvents();
    const QString dir = testenv::TempDir();
    const auto fit = [&](const char *event, const QString &target, const QStringList &extra = {}) {
        const TRun r = RunCli(QStringList{QStringLiteral("--db"), db, QStringLiteral("fit"), QLatin1String(event), target} + extra);
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
        return r;
    };
    const QString file = QDir(dir).filePath(QStringLiteral("e2.fit"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    fit("2", file);
    const QByteArray bytes = Bytes(file);
    ASSERT_GT(bytes.size(), 16);
    EXPECT_EQ(bytes.mid(8, 4), QByteArray(".FIT"));
    EXPECT_EQ(quint8(bytes[1]), 0x20);
    // Event 2 stays on the spot, so its TCX file has no positions by
    // default; the FIT file has them unless told otherwise: 31 records of 26
    // bytes against 6, a record definition of seven fields against two.
    const QString noGps = QDir(dir).filePath(QStringLiteral("e2-no-gps.fit"));
    fit("2", noGps, {QStringLiteral("--no-gps")});
    EXPECT_EQ(Bytes(noGps).size() + 31 * 20 + 5 * 3, bytes.size());
    const QString gps = QDir(dir).filePath(QStringLiteral("e2-gps.fit"));
    fit("2", gps, {QStringLiteral("--gps")});
    EXPECT_EQ(Bytes(gps), bytes);

    EXPECT_EQ(fit("2", QStringLiteral("-")).OutBytes, bytes);
    const QString fifo = QDir(dir).filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly))
            received = f.readAll();
    });
    fit("2", fifo);
    reader.join();
    EXPECT_EQ(received, bytes);
    fit("2", QStringLiteral("/dev/null"));
    const TRun full = RunCli({QStringLiteral("--db"), db, QStringLiteral("fit"), QStringLiteral("2"), QStringLiteral("/dev/full")});
    EXPECT_EQ(full.Code, 1);
    EXPECT_EQ(full.Err, QStringLiteral("Datei kann nicht geschrieben werden: /dev/full (kein Platz mehr auf dem Datenträger)\n"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({QStringLiteral("e2-gps.fit"), QStringLiteral("e2-no-gps.fit"), QStringLiteral("e2.fit"),
                           QStringLiteral("pipe")}));

    // No heart rates, no FIT file; an event before FIT's epoch can't be
    // written: one German line, and nothing is left, neither a file nor
    // bytes on standard output.
    const QString early = testdb::Create(testdb::Event(600000000000, 10) + testdb::Hr(600000000000, 100) +
                                         testdb::Hr(600000001000, 101));
    const struct
    {
        QString db;
        const char *event, *target, *err;
    } failures[] = {
        {db, "3", "none.fit", "Ereignis 3 (13.06.2016 11:05:09): keine Herzfrequenzwerte, keine FIT-Datei.\n"},
        {early, "1", "early.fit",
         "Eine FIT-Datei kann keine Zeiten vor dem 31.12.1989 00:00:00 UTC enthalten (05.01.1989 10:40:00 UTC).\n"},
        {early, "1", "-",
         "Eine FIT-Datei kann keine Zeiten vor dem 31.12.1989 00:00:00 UTC enthalten (05.01.1989 10:40:00 UTC).\n"},
    };
    const QString failDir = testenv::TempDir();
    for (const auto &c : failures) {
        SCOPED_TRACE(c.target);
        const QString target = QLatin1String(c.target) == QLatin1String("-") ? QStringLiteral("-")
                                                                             : QDir(failDir).filePath(QLatin1String(c.target));
        const TRun r = RunCli({QStringLiteral("--db"), c.db, QStringLiteral("fit"), QLatin1String(c.event), target});
        EXPECT_EQ(r.Code, 1);
        EXPECT_EQ(r.Err.toStdString(), c.err);
        EXPECT_TRUE(r.OutBytes.isEmpty());
    }
    EXPECT_EQ(QDir(failDir).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// all: the names the save dialog proposes, " (2)" for a name taken, notes on
// stderr for events without samples, a last line with the count; files of
// the same name are replaced.
TEST(Cli, AllWritesEveryEvent)
{
    QString sql = testdb::Event(T0, 20) + testdb::Event(T0, 20) + testdb::Event(T0 + 86400000, 20) +
                  testdb::Event(T0 + 2 * 86400000, 20);
    for (int s = 0; s < 20; ++s) {
        sql += testdb::Hr(T0 + s * 1000, 120);
        sql += testdb::Gps(T0 + s * 1000, 9.5 + s * 0.001, 48.1, 500.0);
        sql += testdb::Gps(T0 + 86400000 + s * 1000, 9.5 + s * 0.001, 48.1, 500.0);
        sql += testdb::Hr(T0 + 2 * 86400000 + s * 1000, 120);
    }
    const QString db = testdb::Create(sql);
    const QString dir = testenv::TempDir();
    {
        QFile old(QDir(dir).filePath(QStringLiteral("Activity 13-06-2016 09_05_09.tcx")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const TRun r = RunCli({QStringLiteral("--db"), db, QStringLiteral("all"), dir});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    ExpectSaved(r.Out, dir, 9);
    EXPECT_EQ(r.Err.toStdString(),
              "Ereignis 3 (14.06.2016 09:05:09): keine Herzfrequenzwerte, keine TCX-Datei.\n"
              "Ereignis 4 (15.06.2016 09:05:09): keine GPS-Werte, keine GPX-Datei und keine Kartenseite.\n");
    const QStringList names = QDir(dir).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names.join(QLatin1Char('|')).toStdString(),
              "Activity 13-06-2016 09_05_09 (2).gpx|Activity 13-06-2016 09_05_09 (2).html|"
              "Activity 13-06-2016 09_05_09 (2).tcx|Activity 13-06-2016 09_05_09.gpx|"
              "Activity 13-06-2016 09_05_09.html|Activity 13-06-2016 09_05_09.tcx|"
              "Activity 14-06-2016 09_05_09.gpx|Activity 14-06-2016 09_05_09.html|"
              "Activity 15-06-2016 09_05_09.tcx");
    EXPECT_NE(Bytes(QDir(dir).filePath(QStringLiteral("Activity 13-06-2016 09_05_09.tcx"))), QByteArray("old"));

    // Only some formats, into a folder that isn't there yet: made with its
    // parents, like mkdir -p.
    const QString tcxOnly = testenv::TempDir() + QStringLiteral("/neu/tcx");
    const TRun t = RunCli({QStringLiteral("--db"), db, QStringLiteral("all"), tcxOnly, QStringLiteral("--formats"),
                        QStringLiteral("tcx")});
    ASSERT_EQ(t.Code, 0) << t.Err.toStdString();
    ExpectSaved(t.Out, tcxOnly, 3);
    EXPECT_EQ(t.Err.toStdString(), "Ereignis 3 (14.06.2016 09:05:09): keine Herzfrequenzwerte, keine TCX-Datei.\n");
    EXPECT_EQ(QDir(tcxOnly).entryList(QDir::Files).size(), 3);

    // FIT files only when asked for, under the same names.
    const QString withFit = testenv::TempDir();
    const TRun f = RunCli({QStringLiteral("--db"), db, QStringLiteral("all"), withFit, QStringLiteral("--formats"),
                           QStringLiteral("fit,tcx")});
    ASSERT_EQ(f.Code, 0) << f.Err.toStdString();
    ExpectSaved(f.Out, withFit, 6, {QStringLiteral("*.fit"), QStringLiteral("*.tcx")});
    EXPECT_EQ(f.Err.toStdString(),
              "Ereignis 3 (14.06.2016 09:05:09): keine Herzfrequenzwerte, keine TCX-Datei und keine FIT-Datei.\n");
    EXPECT_EQ(QDir(withFit).entryList({QStringLiteral("*.fit")}, QDir::Files, QDir::Name).join(QLatin1Char('|')).toStdString(),
              "Activity 13-06-2016 09_05_09 (2).fit|Activity 13-06-2016 09_05_09.fit|"
              "Activity 15-06-2016 09_05_09.fit");

    // A locale whose dates carry slashes: the names stay in the folder, with
    // "-" for "/" as the save dialog proposes them.
    const QString english = testenv::TempDir();
    const TRun en = RunCli({QStringLiteral("--db"), db, QStringLiteral("all"), english, QStringLiteral("--formats"),
                            QStringLiteral("tcx")},
                           {QStringLiteral("LC_ALL=en_GB.UTF-8"), QStringLiteral("LANG=en_GB.UTF-8")});
    ASSERT_EQ(en.Code, 0) << en.Err.toStdString();
    ExpectSaved(en.Out, english, 3);
    EXPECT_EQ(QDir(english).entryList(QDir::Files, QDir::Name).join(QLatin1Char('|')).toStdString(),
              "Activity 13-06-2016 09_05_09 (2).tcx|Activity 13-06-2016 09_05_09.tcx|"
              "Activity 15-06-2016 09_05_09.tcx");

    // A single event follows the same rule: no file without the samples the
    // format needs, code 1 and the note `all` prints for it.
    const struct
    {
        const char *command, *event, *note;
    } missing[] = {
        {"tcx", "3", "Ereignis 3 (14.06.2016 09:05:09): keine Herzfrequenzwerte, keine TCX-Datei.\n"},
        {"gpx", "4", "Ereignis 4 (15.06.2016 09:05:09): keine GPS-Werte, keine GPX-Datei.\n"},
        {"html", "4", "Ereignis 4 (15.06.2016 09:05:09): keine GPS-Werte, keine Kartenseite.\n"},
        {"fit", "3", "Ereignis 3 (14.06.2016 09:05:09): keine Herzfrequenzwerte, keine FIT-Datei.\n"},
    };
    const QString single = testenv::TempDir();
    for (const auto &c : missing) {
        const QString file = QDir(single).filePath(QLatin1String(c.command));
        const TRun m = RunCli({QStringLiteral("--db"), db, QLatin1String(c.command), QLatin1String(c.event), file});
        EXPECT_EQ(m.Code, 1) << c.command;
        EXPECT_EQ(m.Err.toStdString(), c.note);
        EXPECT_FALSE(QFileInfo::exists(file)) << c.command;
    }
}

// The demo database: every file written validates.
TEST(Cli, AllOnTheDemoDatabaseValidates)
{
    const QString db = testenv::TempDir() + QStringLiteral("/pulsedb.sqlite");
    demodb::MakeDemoDatabase(db);
    const QString dir = testenv::TempDir();
    const TRun r = RunCli({QStringLiteral("--db"), db, QStringLiteral("all"), dir});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    ExpectSaved(r.Out, dir, int(files.size()));
    int checked = 0;
    for (const QString &name : files) {
        const QString path = QDir(dir).filePath(name);
        if (name.endsWith(QLatin1String(".tcx")))
            EXPECT_EQ(SchemaErrors(path, "tcx-with-extensions.xsd"), QString()) << name.toStdString();
        else if (name.endsWith(QLatin1String(".gpx")))
            EXPECT_EQ(SchemaErrors(path, "gpx-with-extensions.xsd"), QString()) << name.toStdString();
        else
            continue;
        ++checked;
    }
    EXPECT_GT(checked, 10);
}
// Each command reads only the samples its files hold: with the heart-rate
// table gone the GPX file (without --hr) and the map page are still written,
// with the GPS table gone the TCX file without positions.
TEST(Cli, ExportsReadOnlyTheTablesTheyWrite)
{
    const QString dir = testenv::TempDir();
    const QString noHr = ThreeEvents();
    testdb::Exec(noHr, QStringLiteral("DROP TABLE fbData;"));
    const QString noGps = ThreeEvents();
    testdb::Exec(noGps, QStringLiteral("DROP TABLE gpstrack;"));
    const auto file = [&](const char *name) { return QDir(dir).filePath(QLatin1String(name)); };

    const struct
    {
        QString db;
        QStringList args;
        int code;
    } cases[] = {
        {noHr, {QStringLiteral("gpx"), QStringLiteral("1"), file("a.gpx")}, 0},
        {noHr, {QStringLiteral("html"), QStringLiteral("1"), file("a.html")}, 0},
        {noHr, {QStringLiteral("gpx"), QStringLiteral("1"), file("b.gpx"), QStringLiteral("--hr")}, 1},
        {noHr, {QStringLiteral("all"), file("all-gpx"), QStringLiteral("--formats"), QStringLiteral("gpx,html")}, 0},
        {noHr, {QStringLiteral("tcx"), QStringLiteral("1"), file("a.tcx")}, 1},
        {noGps, {QStringLiteral("tcx"), QStringLiteral("1"), file("b.tcx"), QStringLiteral("--no-gps")}, 0},
        {noGps, {QStringLiteral("tcx"), QStringLiteral("1"), file("c.tcx")}, 1},
        {noGps, {QStringLiteral("fit"), QStringLiteral("1"), file("b.fit"), QStringLiteral("--no-gps")}, 0},
        {noGps, {QStringLiteral("fit"), QStringLiteral("1"), file("c.fit")}, 1},
        {noHr, {QStringLiteral("fit"), QStringLiteral("1"), file("d.fit"), QStringLiteral("--no-gps")}, 1},
    };
    QDir(dir).mkdir(QStringLiteral("all-gpx"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(QStringList{QStringLiteral("--db"), c.db} + c.args);
        EXPECT_EQ(r.Code, c.code) << r.Err.toStdString();
    }
    EXPECT_EQ(QDir(file("all-gpx")).entryList(QDir::Files).size(), 4); // two events with GPS, two files each
    EXPECT_EQ(SchemaErrors(file("b.tcx"), "tcx-with-extensions.xsd"), QString());
}

TEST(Cli, AReaderThatStopsEndsTheRunWithOneLine)
{
    // `hartlyn-export ... | head`: more than a pipe holds, the reader gone
    // after the first bytes. The file through the export's own writer, the
    // list through standard output's buffer.
    QString sql = testdb::Event(T0, 3600);
    for (int s = 0; s < 3600; ++s)
        sql += testdb::Hr(T0 + s * 1000, 100 + s % 50);
    for (int e = 1; e < 3000; ++e)
        sql += testdb::Event(T0 + e * 7200000LL, 60);
    const QString db = testdb::Create(sql);
    for (const QStringList &command : {QStringList{"tcx", "1", "-"}, QStringList{"list"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const TRun r = RunCli(QStringList{"-c", "set -o pipefail; \"$@\" | head -c 10 >/dev/null", "sh",
                                          QStringLiteral(HARTLYN_EXPORT_EXE), "--db", db} +
                                  command,
                              {}, QStringLiteral("bash"));
        EXPECT_EQ(r.Code, 1);
        EXPECT_EQ(r.Err, QStringLiteral("Datei kann nicht geschrieben werden: Standardausgabe "
                                        "(der Empfänger liest nicht mehr)\n"));
    }
}
