// hartlyn-export for scripts: durations the same in every locale, csv and
// json read back by Python's own readers against the tab-separated figures,
// unknown options as typed, no FIT file onto a terminal, and the sport of
// the TCX file from the option and the settings file.

#include "tests/cli/cli_run.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tools/demo_db.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

using clitest::RunCli;
using clitest::TRun;

namespace {

// 2016-01-17 09:12:33 UTC.
constexpr qint64 T0 = 1453021953000;

// Puts --db and its path ahead of the command, so the first element of args has to be the command
// itself, as in {"list", "--load"}.
QStringList Args(const QString &db, const QStringList &args) { return QStringList{QStringLiteral("--db"), db} + args; }

// Columns count from 0: field 2 of a list line is its duration. A column the line doesn't have
// gives an empty string, so a short line fails the comparison instead of crashing the test.
QString Field(const QString &line, int field) { return line.section(QLatin1Char('\t'), field, field); }

// Builds the demo database on the first call and hands out the same path afterwards. Callers share
// the one file within a process, so a test that changed it would change what later calls see.
QString DemoDatabase()
{
    // A static local with an immediately called lambda: the file is made once, however often the
    // loop over zones and commands needs the path.
    static const QString db = [] {
        const QString file = QDir(testenv::TempDir()).filePath(QStringLiteral("pulsedb.sqlite"));
        demodb::MakeDemoDatabase(file);
        return file;
    }();
    return db;
}

} // namespace

// A short event and one of 153 h 31 min: under English, Arabic-Indic digits
// and C the same ASCII durations as under German, in list and summary, and
// in a message.
TEST(CliOutput, DurationsAreTheSameInEveryLocale)
{
    // T0 is in milliseconds, the duration in seconds. The second event starts 86400000 ms, one
    // day, after the first, so both fall in 2016 and share a row in the summary by year. It lasts
    // 153 * 3600 + 31 * 60 = 552660 s, far beyond 24 hours, which a format wrapping at a day would
    // get wrong.
    const QString db = testdb::Create(testdb::Event(T0, 38 * 60) + testdb::Event(T0 + 86400000, 153 * 3600 + 31 * 60));
    for (const char *locale : {"de_DE.UTF-8", "en_US.UTF-8", "ar_EG.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        // LC_ALL overrides LANG and the single LC_ variables, so the locale of the machine running
        // the test has no say.
        const QStringList env{QStringLiteral("LC_ALL=") + QLatin1String(locale),
                              QStringLiteral("LANG=") + QLatin1String(locale)};
        const TRun list = RunCli(Args(db, {QStringLiteral("list")}), env);
        ASSERT_EQ(list.Code, 0) << list.Err.toStdString();
        const QStringList lines = list.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(Field(lines.at(0), 2), QStringLiteral("00:38:00"));
        EXPECT_EQ(Field(lines.at(1), 2), QStringLiteral("153:31:00"));
        const TRun summary = RunCli(Args(db, {QStringLiteral("summary"), QStringLiteral("--by"), QStringLiteral("year")}), env);
        ASSERT_EQ(summary.Code, 0) << summary.Err.toStdString();
        // 2280 s and 552660 s make 554940 s, that is 154 h 9 min. The hours go on counting past 24
        // in the sum too.
        EXPECT_TRUE(summary.Out.startsWith(QStringLiteral("2016\t2\t154:09:00\t"))) << summary.Out.toStdString();
        // The times are typed with one hour digit and expected back with two, so the message shows
        // the parsed value formatted anew, not the typed text. That formatting is what must stay
        // the same under each locale.
        const TRun wrong = RunCli(Args(db, {QStringLiteral("zones"), QStringLiteral("1"), QStringLiteral("--from"),
                                            QStringLiteral("1:00:00"), QStringLiteral("--to"), QStringLiteral("0:30:00")}),
                                  env);
        EXPECT_EQ(wrong.Code, 2);
        EXPECT_TRUE(wrong.Err.startsWith(QStringLiteral("--from 01:00:00 liegt nach --to 00:30:00.\n")))
            << wrong.Err.toStdString();
    }
}

// csv and json of list --zones, summary, zones, load, bests and settings,
// read by Python's csv and json modules, against the tab-separated lines:
// the same cells, numbers as numbers, durations (every H:MM:SS field) in
// seconds, the start as ISO 8601 with the offset of the caption's time.
TEST(CliOutput, CsvAndJsonReadBackAsTheTsvFigures)
{
    const QString db = DemoDatabase();
    // The script takes the three outputs and two column numbers as arguments. A failed assert ends
    // it with a traceback and a nonzero exit code; "ok" is printed only after the last row.
    // newline='' keeps Python from translating the CR LF before the csv reader sees it, and the >
    // 0 keeps empty outputs from passing as equal. Numbers are checked with type() because
    // isinstance would let a JSON true pass as an int. A cell 0:38:00 must be the number 2280 in
    // JSON but stay 0:38:00 in csv.
    const char *check = R"(
import csv, io, json, re, sys
tsv, raw_csv, raw_json, start_col, duration_col = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
tsv = [line.split('\t') for line in tsv.split('\n') if line]
rows = list(csv.reader(io.StringIO(raw_csv, newline='')))
objects = json.loads(raw_json)
header, rows = rows[0], rows[1:]
assert raw_csv.count('\r\n') == len(rows) + 1, 'lines end in CR LF'
assert len(rows) == len(tsv) == len(objects) > 0, (len(rows), len(tsv), len(objects))
for t, c, o in zip(tsv, rows, objects):
    assert list(o.keys()) == header, (list(o.keys()), header)
    assert len(t) == len(c) == len(header), (t, c)
    for i, key in enumerate(header):
        v = o[key]
        if i == start_col:
            m = re.fullmatch(r'(\d{4})-(\d\d)-(\d\d)T(\d\d:\d\d:\d\d)[+-]\d\d:\d\d', c[i])
            assert m and v == c[i], (c[i], v)
            assert t[i] == '%s.%s.%s %s' % (m[3], m[2], m[1], m[4]) or t[i] == '%s.%s.%s' % (m[3], m[2], m[1]), (t[i], c[i])
            continue
        assert c[i] == t[i], (key, c[i], t[i])
        clock = re.fullmatch(r'(-?)(\d+):(\d\d):(\d\d)', t[i])
        assert clock or i != duration_col, (key, t[i])
        if clock:
            seconds = int(clock[2]) * 3600 + int(clock[3]) * 60 + int(clock[4])
            assert type(v) is int and v == (-seconds if clock[1] else seconds), (key, v, t[i])
        elif re.fullmatch(r'-?\d+', t[i]):
            assert type(v) is int and v == int(t[i]), (key, v, t[i])
        elif re.fullmatch(r'-?\d+\.\d+', t[i]):
            assert type(v) in (int, float) and v == float(t[i]), (key, v, t[i])
        else:
            assert v == t[i], (key, v, t[i])
print('ok', len(tsv))
)";
    const struct
    {
        // The command with its own options; --format is appended to it in the loop below.
        QStringList args;
        // Columns count from 0, and -1 stands for no such column, since the script's index never
        // gets there. The start column is checked as a date. The duration column must hold a clock
        // time in each row, while clock times in other columns are recognised by their shape
        // alone.
        int startColumn, durationColumn;
    } cases[] = {
        {{QStringLiteral("list"), QStringLiteral("--zones")}, 1, 2},
        {{QStringLiteral("summary"), QStringLiteral("--by"), QStringLiteral("month")}, -1, 2},
        {{QStringLiteral("zones"), QStringLiteral("3")}, -1, -1},
        {{QStringLiteral("settings"), QStringLiteral("--hrmax"), QStringLiteral("185")}, -1, -1},
        {{QStringLiteral("load"), QStringLiteral("--to"), QStringLiteral("2017-01-10")}, -1, -1},
        {{QStringLiteral("list"), QStringLiteral("--load")}, 1, 2},
        // The value a time on the km lines, a bpm on the others.
        {{QStringLiteral("bests")}, 3, 4},
        {{QStringLiteral("bests"), QStringLiteral("7")}, 3, 4},
    };
    // One zone ahead of UTC and one behind it, so both signs of the ISO 8601 offset occur.
    for (const QString &tz : {QStringLiteral("Europe/Berlin"), QStringLiteral("America/Sao_Paulo")}) {
        for (const auto &c : cases) {
            SCOPED_TRACE((tz + QLatin1Char(' ') + c.args.join(QLatin1Char(' '))).toStdString());
            const QStringList env{QStringLiteral("TZ=") + tz};
            // Filled in the order of formats, which is also the order in which the script reads
            // its arguments.
            QString out[3];
            const char *formats[] = {"tsv", "csv", "json"};
            for (int f = 0; f < 3; ++f) {
                const TRun r = RunCli(Args(db, c.args + QStringList{QStringLiteral("--format"), QLatin1String(formats[f])}), env);
                ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
                out[f] = r.Out;
            }
            // Without a km line the bests would hold no clock time in the value column, and its
            // conversion to seconds would pass unexercised.
            if (c.args.first() == QLatin1String("bests"))
                EXPECT_TRUE(out[0].contains(QLatin1String("\nkm1\t"))) << "a time among the values";
            // tsv is what the command always printed.
            EXPECT_EQ(out[0], RunCli(Args(db, c.args), env).Out);
            // With -c, sys.argv[0] is "-c" itself, so the outputs begin at sys.argv[1]. They
            // travel as whole arguments, not through files, and so must stay within the system's
            // limit on argument length; keep the demo output small.
            const testenv::TProgramRun py = testenv::RunProgram(
                QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(check), out[0], out[1], out[2],
                                            QString::number(c.startColumn), QString::number(c.durationColumn)});
            EXPECT_EQ(py.Exit, 0) << py.Out.toStdString() << py.Err.toStdString();
            EXPECT_TRUE(py.Out.startsWith("ok ")) << py.Err.toStdString();
        }
    }
    // No events: a header alone, an empty array.
    const QString empty = testdb::Create(QString());
    // Compared literally, because the script above insists on at least one row.
    EXPECT_EQ(RunCli(Args(empty, {QStringLiteral("list"), QStringLiteral("--format"), QStringLiteral("csv")})).Out,
              QStringLiteral("n,start,duration,distance,calories,hr_samples,gps_samples\r\n"));
    EXPECT_EQ(RunCli(Args(empty, {QStringLiteral("summary"), QStringLiteral("--format"), QStringLiteral("json")})).Out,
              QStringLiteral("[]\n"));
}

// An unknown option is named as typed, with the option meant when there is
// one; the other wrong values of the new options.
TEST(CliOutput, WrongOptionsAreNamedAsTyped)
{
    const QString db = testdb::Create(testdb::Event(T0, 60));
    // The expected line is the first one of the error output, in UTF-8 because of the umlauts and
    // quotation marks. The cases hold that -1 is read as an option and not as an event number,
    // that a value after = is left out of the name, that a single dash still finds the long
    // option, and that a beginning such as --zone-b is not taken as an abbreviation.
    const struct
    {
        QStringList args;
        const char *line;
    } cases[] = {
        {{QStringLiteral("tcx"), QStringLiteral("-1"), QStringLiteral("f")}, "Unbekannte Option: -1"},
        {{QStringLiteral("list"), QStringLiteral("--zone")}, "Unbekannte Option: --zone (gemeint: --zones?)"},
        {{QStringLiteral("list"), QStringLiteral("--fromat=json")}, "Unbekannte Option: --fromat (gemeint: --format?)"},
        {{QStringLiteral("tcx"), QStringLiteral("1"), QStringLiteral("f"), QStringLiteral("-spor"), QStringLiteral("running")},
         "Unbekannte Option: -spor (gemeint: --sport?)"},
        {{QStringLiteral("list"), QStringLiteral("--xyz")}, "Unbekannte Option: --xyz"},
        {{QStringLiteral("list"), QStringLiteral("--zone-b"), QStringLiteral("1")},
         "Unbekannte Option: --zone-b (gemeint: --zone-bounds?)"},
        {{QStringLiteral("list"), QStringLiteral("--format"), QStringLiteral("xml")},
         "Unbekannte Ausgabeform: xml (möglich sind tsv, csv, json)."},
        {{QStringLiteral("tcx"), QStringLiteral("1"), QStringLiteral("f"), QStringLiteral("--sport"), QStringLiteral("rowing")},
         "Ungültiger Wert für --sport: „rowing“ ist keine Sportart (möglich sind running, cycling, walking, hiking, "
         "swimming, other)."},
        {{QStringLiteral("gpx"), QStringLiteral("1"), QStringLiteral("f"), QStringLiteral("--sport"), QStringLiteral("running")},
         "Die Option --sport gilt nur für tcx und fit und all."},
        {{QStringLiteral("tcx"), QStringLiteral("1"), QStringLiteral("f"), QStringLiteral("--format"), QStringLiteral("csv")},
         "Die Option --format gilt nur für list und zones und summary und load und bests und settings."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(Args(db, c.args));
        EXPECT_EQ(r.Code, 2);
        // Only the first line is compared; what follows it is left open.
        EXPECT_EQ(r.Err.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.line));
    }
}

// fit onto a terminal: exit code 2, one line, nothing on the terminal; the
// same for a path naming the terminal. A pipe is written.
TEST(CliOutput, NoFitFileOntoATerminal)
{
    const QString db = testdb::Create(testdb::Event(T0, 60) + testdb::Hr(T0, 120) + testdb::Hr(T0 + 1000, 121));
    int master = -1, slave = -1;
    // The slave end plays the terminal for the program, and the master end shows what was written
    // to it. Both stay open until the check below has read the master.
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // QProcess redirects to a file name, not to a descriptor, so the terminal's path is needed.
    // The same path serves as the second target.
    const QString terminal = QString::fromLocal8Bit(ttyname(slave));
    for (const QString &target : {QStringLiteral("-"), terminal}) {
        SCOPED_TRACE(target.toStdString());
        // Started directly and not through RunCli, because standard output has to be the terminal
        // here and can't be captured.
        QProcess p;
        p.setStandardOutputFile(terminal);
        p.start(QStringLiteral(HARTLYN_EXPORT_EXE), Args(db, {QStringLiteral("fit"), QStringLiteral("1"), target}));
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(err, QStringLiteral("Eine FIT-Datei wird nicht auf ein Terminal geschrieben; die Ausgabe bitte in "
                                      "eine Datei oder eine Pipe umleiten.\n"));
    }
    // The slave is still open, so a blocking read of an empty terminal would wait forever. Without
    // blocking it returns -1 at once, which the check accepts along with 0; 1 would mean that a
    // byte had arrived.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char byte;
    EXPECT_LE(read(master, &byte, 1), 0) << "something reached the terminal";
    close(slave);
    close(master);

    const TRun piped = RunCli(Args(db, {QStringLiteral("fit"), QStringLiteral("1"), QStringLiteral("-")}));
    EXPECT_EQ(piped.Code, 0) << piped.Err.toStdString();
    // A FIT header starts with its size (1 byte), the protocol version (1), the profile version
    // (2) and the data size (4), so the signature stands at offset 8. The raw bytes are used
    // because binary data would not survive decoding as text.
    EXPECT_EQ(piped.OutBytes.mid(8, 4), QByteArray(".FIT"));
}

// The TCX file's sport: the setting [export] sport of the settings file,
// --sport before it, other without either; a wrong setting is said and
// passed over.
TEST(CliOutput, SportFromTheSettingsFileAndTheOption)
{
    const QString db = testdb::Create(testdb::Event(T0, 60) + testdb::Hr(T0, 120));
    // A configuration directory of the test's own keeps the settings of the user running it out of
    // the result; it is deleted when the test ends.
    const QTemporaryDir config;
    const QString conf = config.path() + QStringLiteral("/hartlyn/hartlyn.conf");
    QDir().mkpath(config.path() + QStringLiteral("/hartlyn"));
    // Runs tcx with the given setting and returns the Sport attribute of the first activity. A
    // null setting means no settings file at all. Without err the run must leave the error output
    // empty, so those calls also check that no warning appears; with err the text is handed to the
    // caller.
    const auto sport = [&](const char *setting, const QStringList &extra, QString *err = nullptr) {
        // Each call starts without a file, so a setting from the call before can't leak into one
        // that passes null.
        QFile::remove(conf);
        if (setting) {
            QFile f(conf);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // The setting is written as it stands, so a caller can add further lines and sections
            // after the value.
            f.write(QByteArray("[export]\nsport=") + setting + '\n');
        }
        const TRun r = RunCli(Args(db, QStringList{QStringLiteral("tcx"), QStringLiteral("1"), QStringLiteral("-")} + extra),
                              {QStringLiteral("XDG_CONFIG_HOME=") + config.path()});
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        if (err)
            *err = r.Err;
        else
            EXPECT_EQ(r.Err, QString());
        // If the attribute is missing, both cuts yield an empty string, which matches none of the
        // expected sports.
        return r.Out.section(QStringLiteral("<Activity Sport=\""), 1).section(QLatin1Char('"'), 0, 0);
    };
    EXPECT_EQ(sport(nullptr, {}), QStringLiteral("Other"));
    EXPECT_EQ(sport("running", {}), QStringLiteral("Running"));
    // TCX knows only Running, Biking and Other as sports, so cycling takes the name Biking, and
    // hiking, though a valid setting, ends up as Other.
    EXPECT_EQ(sport("cycling", {}), QStringLiteral("Biking"));
    EXPECT_EQ(sport("hiking", {}), QStringLiteral("Other"));
    // Blanks around the value and capital letters make no difference, and cause no warning.
    EXPECT_EQ(sport(" Running ", {}), QStringLiteral("Running"));
    EXPECT_EQ(sport("", {}), QStringLiteral("Other"));
    EXPECT_EQ(sport("running", {QStringLiteral("--sport"), QStringLiteral("cycling")}), QStringLiteral("Biking"));
    EXPECT_EQ(sport(nullptr, {QStringLiteral("--sport"), QStringLiteral("running")}), QStringLiteral("Running"));
    QString err;
    // Only the sport's line: the zones' values are no matter to tcx.
    EXPECT_EQ(sport("rowing\n[herz]\nhrMax=250", {}, &err), QStringLiteral("Other"));
    // The whole error output is compared, so the hrMax line in the same file must not add a
    // message of its own. The warning names the full path of the settings file.
    EXPECT_EQ(err, QStringLiteral("Einstellung sport in %1 ignoriert: „rowing“ ist keine Sportart (möglich sind "
                                  "running, cycling, walking, hiking, swimming, other).\n")
                       .arg(conf));
    // --sport makes the setting's value no matter.
    EXPECT_EQ(sport("rowing", {QStringLiteral("--sport"), QStringLiteral("running")}), QStringLiteral("Running"));
}
