// hartlyn-export zones N and list --zones: the time in each pulse zone, as
// worked by hand on the zone fixture, and the same figures from both.

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/cl_trainingevent.h"
#include "db/datetime.h"
#include "tests/cli/cli_run.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tests/support/span_fixture.h"
#include "tests/support/zone_fixture.h"

#include "tools/demo_db.h"

#include <QStringList>
#include <gtest/gtest.h>

using clitest::RunCli;
using clitest::LoadedCounts;
using clitest::TLoadedCounts;
using clitest::TRun;

namespace {

// The fixture's event, and a second one two hours later without samples.
QString ZoneDb()
{
    // Event 2 is the one without heart rate: zones 2 has to fail on it, and list --zones has to
    // give it six zeros. With two events, 3 is the first number out of range.
    return testdb::Create(zonefixture::Sql() + testdb::Event(zonefixture::Begin + 7200000, 60));
}

QStringList Args(const QString &db, const QStringList &args) { return QStringList{QStringLiteral("--db"), db} + args; }

} // namespace

TEST(CliZones, OneLinePerZoneWorkedByHand)
{
    const QString db = ZoneDb();
    // A pulse on a bound belongs to the zone above: 133 counts in zone 3, 132 in zone 2. The last
    // column is the share of the 40 s counted: 6 s give 15.0, 11 s give 27.5.
    const QString expected = QStringLiteral("0\tRuhe\t0\t95\t1\t2.5\n"
                                            "1\tErholung / Gesundheit\t95\t114\t2\t5.0\n"
                                            "2\tFettverbrennung\t114\t133\t6\t15.0\n"
                                            "3\tFitness / Aerob\t133\t152\t10\t25.0\n"
                                            "4\tAnaerob\t152\t171\t10\t25.0\n"
                                            "5\tMaximum\t171\t190\t11\t27.5\n");
    // The same lines whatever the locale and zone: names German, a point.
    const QStringList environments[] = {{}, {QStringLiteral("LC_ALL=en_US.UTF-8"), QStringLiteral("TZ=UTC")},
                                        {QStringLiteral("LC_ALL=ar_EG.UTF-8"), QStringLiteral("TZ=Asia/Tokyo")}};
    // The first environment adds nothing. Under ar_EG locale-aware number output would have other
    // digits and another decimal sign; the time zone may not matter, as no clock time is printed.
    for (const QStringList &env : environments) {
        SCOPED_TRACE(env.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(Args(db, {QStringLiteral("zones"), QStringLiteral("1")}), env);
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, expected);
        EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    }
}

// Code 1 stands for a well-formed command that this database can't answer, code 2 for wrong
// arguments, which also bring the usage text.
TEST(CliZones, FailuresAndWrongArguments)
{
    const QString db = ZoneDb();
    const TRun none = RunCli(Args(db, {QStringLiteral("zones"), QStringLiteral("2")}));
    EXPECT_EQ(none.Code, 1);
    EXPECT_EQ(none.Err, QStringLiteral("Ereignis 2 (30.10.2016 03:59:40): keine Herzfrequenzwerte.\n"));
    EXPECT_TRUE(none.Out.isEmpty());

    const TRun missing = RunCli(Args(db, {QStringLiteral("zones"), QStringLiteral("3")}));
    EXPECT_EQ(missing.Code, 1);
    EXPECT_EQ(missing.Err, QStringLiteral("Ereignis 3 gibt es nicht (1 bis 2).\n"));

    // In turn: no event number, one that isn't a number, an argument too many, and --zones with
    // two commands that don't take it. Plain zones 1 succeeds in the test above, so there it is
    // the option that gets refused.
    for (const QStringList &args : {QStringList{QStringLiteral("zones")},
                                    QStringList{QStringLiteral("zones"), QStringLiteral("x")},
                                    QStringList{QStringLiteral("zones"), QStringLiteral("1"), QStringLiteral("f")},
                                    QStringList{QStringLiteral("zones"), QStringLiteral("1"), QStringLiteral("--zones")},
                                    QStringList{QStringLiteral("tcx"), QStringLiteral("1"), QStringLiteral("f.tcx"),
                                                QStringLiteral("--zones")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(Args(db, args));
        EXPECT_EQ(r.Code, 2);
        EXPECT_TRUE(r.Err.contains(QLatin1String("Aufruf:")));
    }
}

TEST(CliZones, ListAppendsTheSecondsInZone)
{
    const QString db = ZoneDb();
    const TRun plain = RunCli(Args(db, {QStringLiteral("list")}));
    ASSERT_EQ(plain.Code, 0) << plain.Err.toStdString();
    const TRun zones = RunCli(Args(db, {QStringLiteral("list"), QStringLiteral("--zones")}));
    ASSERT_EQ(zones.Code, 0) << zones.Err.toStdString();
    const QStringList lines = plain.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].split(QLatin1Char('\t')).size(), 7);
    // Built from the plain lines, so the option may add six columns but change nothing in the
    // seven before them. The event without samples gets zeros here, whereas zones 2 ends with code
    // 1.
    EXPECT_EQ(zones.Out, lines[0] + QStringLiteral("\t1\t2\t6\t10\t10\t11\n") + lines[1] +
                             QStringLiteral("\t0\t0\t0\t0\t0\t0\n"));
}

// On the demo's events (overlapping samples, pauses, events without heart
// rate) the one walk of list --zones gives what zones N gives per event.
TEST(CliZones, ListAndZonesAgreeOnTheDemoDatabase)
{
    // No figures are written down for this database; the two commands check each other.
    const QString db = testenv::TempDir() + QStringLiteral("/demo.sqlite");
    demodb::MakeDemoDatabase(db);
    const TRun list = RunCli(Args(db, {QStringLiteral("list"), QStringLiteral("--zones")}));
    ASSERT_EQ(list.Code, 0) << list.Err.toStdString();
    const QStringList lines = list.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 3);
    int withSamples = 0;
    for (const QString &line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Seven columns of list and six zones. The cells are used by index from here on: 0 is the
        // event number that zones takes, 5 the count of heart-rate samples, 7 to 12 the seconds.
        ASSERT_EQ(cells.size(), 13) << line.toStdString();
        SCOPED_TRACE(line.toStdString());
        const TRun zones = RunCli(Args(db, {QStringLiteral("zones"), cells[0]}));
        if (cells[5] == QLatin1String("0")) {
            EXPECT_EQ(zones.Code, 1);
            continue;
        }
        ++withSamples;
        ASSERT_EQ(zones.Code, 0) << zones.Err.toStdString();
        QStringList seconds;
        // Counted from 0, field 4 is the seconds; the range and the name stand before it, the
        // share after it.
        for (const QString &zoneLine : zones.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            seconds << zoneLine.section(QLatin1Char('\t'), 4, 4);
        EXPECT_EQ(seconds, cells.mid(7));
    }
    // Without this the test would also pass if the loop had skipped all events as empty.
    EXPECT_GT(withSamples, 0);
}

// zones N --from --to on the span fixture: the samples from --from to --to
// after the event's first heart-rate sample (which comes a minute after the
// event's start), counted as an event of their own.
TEST(CliZones, PartOfTheEventFromTo)
{
    const QString db = testdb::Create(spanfixture::Sql());
    // The shares come in as text, so that their rounding is checked against numbers worked by hand
    // and not against the same formula again.
    const auto lines = [](std::array<int, 6> seconds, std::array<const char *, 6> shares) {
        const char *names[] = {"0\tRuhe\t0\t95", "1\tErholung / Gesundheit\t95\t114", "2\tFettverbrennung\t114\t133",
                               "3\tFitness / Aerob\t133\t152", "4\tAnaerob\t152\t171", "5\tMaximum\t171\t190"};
        QString out;
        for (size_t zone = 0; zone < 6; ++zone)
            out += QStringLiteral("%1\t%2\t%3\n").arg(QLatin1String(names[zone])).arg(seconds[zone]).arg(QLatin1String(shares[zone]));
        return out;
    };
    struct TCase
    {
        QStringList Options;
        QString Out;
    };
    // The first row counts 13 s although its bounds lie 29 s apart: 2 / 13 is 15.4 percent, 10 /
    // 13 is 76.9, 1 / 13 is 7.7. Equal bounds take in the sample of that second, which counts 1 s.
    // A span inside the gap gives zeros and code 0, unlike an event without samples, and its
    // shares are 0.0 although the total is 0. Rounded shares needn't reach 100: three times 33.3.
    // The last row has to stay at index 5, as the check after the loop uses it.
    const TCase cases[] = {
        {{"--from", "0:00:02", "--to", "0:00:31"},
         lines({0, 0, 0, 2, 10, 1}, {"0.0", "0.0", "0.0", "15.4", "76.9", "7.7"})},
        {{"--from", "0:00:30", "--to", "0:00:30"}, lines({0, 0, 0, 0, 0, 1}, {"0.0", "0.0", "0.0", "0.0", "0.0", "100.0"})},
        {{"--from", "0:00:10", "--to", "0:00:20"}, lines({0, 0, 0, 0, 0, 0}, {"0.0", "0.0", "0.0", "0.0", "0.0", "0.0"})},
        {{"--from", "0:00:31"}, lines({0, 1, 1, 1, 0, 0}, {"0.0", "33.3", "33.3", "33.3", "0.0", "0.0"})},
        {{"--to", "0:00:01"}, lines({0, 1, 1, 0, 0, 0}, {"0.0", "50.0", "50.0", "0.0", "0.0", "0.0"})},
        {{"--from", "0:00:00", "--to", "100:00:00"}, lines({0, 2, 2, 2, 10, 1}, {"0.0", "11.8", "11.8", "11.8", "58.8", "5.9"})},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Options.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(Args(db, QStringList{QStringLiteral("zones"), QStringLiteral("1")} + c.Options));
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, c.Out);
    }
    // Without the options: the whole event, the same as with open bounds.
    EXPECT_EQ(RunCli(Args(db, {QStringLiteral("zones"), QStringLiteral("1")})).Out, cases[5].Out);

    struct TWrong
    {
        QStringList Options;
        const char *Message;
    };
    // The rows after the first fix the form: hours are required, minutes end at 59 and take two
    // digits, and a sign is refused. Hours may have more digits, as 100:00:00 above shows. Bounds
    // the wrong way round are an error, equal ones aren't.
    const TWrong wrong[] = {
        {{"--from", "0:01:00", "--to", "0:00:30"}, "--from 0:01:00 liegt nach --to 0:00:30."},
        {{"--from", "5:00"}, "--from braucht eine Zeit der Form H:MM:SS: 5:00"},
        {{"--to", "0:60:00"}, "--to braucht eine Zeit der Form H:MM:SS: 0:60:00"},
        {{"--from", "-0:00:01"}, "--from braucht eine Zeit der Form H:MM:SS: -0:00:01"},
        {{"--to", "0:0:10"}, "--to braucht eine Zeit der Form H:MM:SS: 0:0:10"},
    };
    for (const TWrong &w : wrong) {
        SCOPED_TRACE(w.Options.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(Args(db, QStringList{QStringLiteral("zones"), QStringLiteral("1")} + w.Options));
        EXPECT_EQ(r.Code, 2);
        EXPECT_TRUE(r.Out.isEmpty());
        // With the newline the message has to be the entire first line; what follows it is left
        // open.
        EXPECT_TRUE(r.Err.startsWith(QString::fromUtf8(w.Message) + QLatin1Char('\n'))) << r.Err.toStdString();
    }
    // The time is well formed, so it is the command tcx that makes the option wrong.
    const TRun other = RunCli(Args(db, {QStringLiteral("tcx"), QStringLiteral("1"), QStringLiteral("f.tcx"),
                                        QStringLiteral("--from"), QStringLiteral("0:00:00")}));
    EXPECT_EQ(other.Code, 2);
    EXPECT_TRUE(other.Err.startsWith(QStringLiteral("Die Option --from gilt nur für zones und load.\n"))) << other.Err.toStdString();
}

// Samples out of time order, with and without an index on the timestamps:
// list counts what the loaders load, and list --zones gives each event the
// time in zone of zones N. The zone fixture's event has a late row and an
// overlapping second event; a third has two samples of one second in
// falling milliseconds (by time zone 1 then 5, by rowid 5 then 1); the
// fourth lies before every sample.
TEST(CliZones, ListAgreesWithTheLoadersAndZonesOnSamplesOutOfOrder)
{
    const qint64 b = zonefixture::Begin;
    const qint64 c = b + 7200000;
    // The events are numbered in the order added, not by time: 2 starts 20 s into the fixture's
    // event, 3 at c, 4 two hours before b. The sample at b + 30500 is added after those of c, and
    // the two track points near b fall in time, so code that took the rows to be sorted by time
    // could miss some.
    const QString sql = zonefixture::Sql() + testdb::Event(b + 20000, 60) + testdb::Event(c, 60) +
                        testdb::Event(b - 7200000, 60) + testdb::Hr(c, 100) + testdb::Hr(c + 5700, 180) +
                        testdb::Hr(c + 5200, 100) + testdb::Hr(c + 9000, 120) + testdb::Hr(b + 30500, 140) +
                        testdb::Gps(b + 2000, 9.5, 48.1, 500) + testdb::Gps(b + 1000, 9.5, 48.1, 500) +
                        testdb::Gps(c + 1000, 9.5, 48.1, 500);
    // An index on timestamp lets SQLite hand out the rows by time instead of by rowid; the
    // agreement has to hold in both orders.
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "index" : "no index");
        const QString db = testdb::Create(
            sql + (indexed ? QStringLiteral("CREATE INDEX fbData_timestamp ON fbData (timestamp);"
                                            "CREATE INDEX gpstrack_timestamp ON gpstrack (timestamp);")
                           : QString()));
        const TRun plain = RunCli(Args(db, {QStringLiteral("list")}));
        const TRun zones = RunCli(Args(db, {QStringLiteral("list"), QStringLiteral("--zones")}));
        ASSERT_EQ(plain.Code, 0) << plain.Err.toStdString();
        ASSERT_EQ(zones.Code, 0) << zones.Err.toStdString();
        const QStringList lines = zones.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4);
        TRecordTable events;
        TTrainingevent reader;
        reader.SetDataBase(TDbSession(db));
        // Fills events, from which LoadedCounts gets the counts of event i that the program's list
        // is held against.
        reader.SetDataSet(events);
        QString counts;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const QStringList cells = lines[i].split(QLatin1Char('\t'));
            ASSERT_EQ(cells.size(), 13);
            counts += cells.mid(0, 7).join(QLatin1Char('\t')) + QLatin1Char('\n');
            const TLoadedCounts loaded = LoadedCounts(db, events, i);
            EXPECT_EQ(cells[5].toInt(), loaded.Hr);
            EXPECT_EQ(cells[6].toInt(), loaded.Gps);
            const TRun one = RunCli(Args(db, {QStringLiteral("zones"), cells[0]}));
            // This is the case of event 4: zones refuses it, list --zones gives it zeros.
            if (loaded.Hr == 0) {
                EXPECT_EQ(one.Code, 1);
                EXPECT_EQ(cells.mid(7).join(QLatin1Char(' ')), QStringLiteral("0 0 0 0 0 0"));
                continue;
            }
            ASSERT_EQ(one.Code, 0) << one.Err.toStdString();
            QStringList seconds;
            for (const QString &zoneLine : one.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                seconds << zoneLine.section(QLatin1Char('\t'), 4, 4);
            EXPECT_EQ(seconds, cells.mid(7));
        }
        // list's counts are list --zones's.
        EXPECT_EQ(plain.Out, counts);
        // The third event's second 5 ends in zone 5 by time (index), in
        // zone 1 by rowid.
        EXPECT_EQ(lines[2].section(QLatin1Char('\t'), 7),
                  indexed ? QStringLiteral("0\t5\t1\t0\t0\t4") : QStringLiteral("0\t9\t1\t0\t0\t0"));
    }
}
