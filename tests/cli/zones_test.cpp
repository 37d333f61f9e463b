// hartlyn-export zones N and list --zones: the time in each pulse zone, as
// worked by hand on the zone fixture, and the same figures from both.

#include "tests/cli/cli_run.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tests/support/zone_fixture.h"

#include "tools/demo_db.h"

#include <QStringList>
#include <gtest/gtest.h>

using clitest::RunCli;
using clitest::TRun;

namespace {

// The fixture's event, and a second one two hours later without samples.
QString ZoneDb()
{
    return testdb::Create(zonefixture::Sql() + testdb::Event(zonefixture::Begin + 7200000, 60));
}

QStringList Args(const QString &db, const QStringList &args) { return QStringList{QStringLiteral("--db"), db} + args; }

} // namespace

TEST(CliZones, OneLinePerZoneWorkedByHand)
{
    const QString db = ZoneDb();
    const QString expected = QStringLiteral("0\tRuhe\t0\t95\t1\t2.5\n"
                                            "1\tErholung / Gesundheit\t95\t114\t2\t5.0\n"
                                            "2\tFettverbrennung\t114\t133\t6\t15.0\n"
                                            "3\tFitness / Aerob\t133\t152\t10\t25.0\n"
                                            "4\tAnaerob\t152\t171\t10\t25.0\n"
                                            "5\tMaximum\t171\t190\t11\t27.5\n");
    // The same lines whatever the locale and zone: names German, a point.
    const QStringList environments[] = {{}, {QStringLiteral("LC_ALL=en_US.UTF-8"), QStringLiteral("TZ=UTC")},
                                        {QStringLiteral("LC_ALL=ar_EG.UTF-8"), QStringLiteral("TZ=Asia/Tokyo")}};
    for (const QStringList &env : environments) {
        SCOPED_TRACE(env.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(Args(db, {QStringLiteral("zones"), QStringLiteral("1")}), env);
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, expected);
        EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    }
}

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
    EXPECT_EQ(zones.Out, lines[0] + QStringLiteral("\t1\t2\t6\t10\t10\t11\n") + lines[1] +
                             QStringLiteral("\t0\t0\t0\t0\t0\t0\n"));
}

// On the demo's events (overlapping samples, pauses, events without heart
// rate) the one walk of list --zones gives what zones N gives per event.
TEST(CliZones, ListAndZonesAgreeOnTheDemoDatabase)
{
    const QString db = testenv::TempDir() + QStringLiteral("/demo.sqlite");
    demodb::MakeDemoDatabase(db);
    const TRun list = RunCli(Args(db, {QStringLiteral("list"), QStringLiteral("--zones")}));
    ASSERT_EQ(list.Code, 0) << list.Err.toStdString();
    const QStringList lines = list.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 3);
    int withSamples = 0;
    for (const QString &line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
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
        for (const QString &zoneLine : zones.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            seconds << zoneLine.section(QLatin1Char('\t'), 4, 4);
        EXPECT_EQ(seconds, cells.mid(7));
    }
    EXPECT_GT(withSamples, 0);
}
