// hartlyn-export summary: the events added up by week, month and year, as
// worked by hand on the summary fixture in two zones, and its errors.

#include "tests/cli/cli_run.h"
#include "tests/support/summary_fixture.h"
#include "tests/support/test_db.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using clitest::RunCli;
using clitest::TRun;

namespace {

// Puts --db and its path before the subcommand, so each run below names its own database and the
// lists hold just the command and its options.
QStringList Args(const QString &db, const QStringList &args) { return QStringList{QStringLiteral("--db"), db} + args; }

} // namespace

TEST(CliSummary, LinesWorkedByHandInTwoZones)
{
    const QString db = testdb::Create(summaryfixture::Sql());
    // Six runs, one for each zone and period. TZ goes to the child process alone, so the same
    // stored events are cut into weeks, months and years by each zone's own midnights.
    for (const QString &tz : {QStringLiteral("Europe/Berlin"), QStringLiteral("Asia/Tokyo")}) {
        for (const QString &kind : {QStringLiteral("week"), QStringLiteral("month"), QStringLiteral("year")}) {
            SCOPED_TRACE((tz + QLatin1Char(' ') + kind).toStdString());
            const TRun r = RunCli(Args(db, {QStringLiteral("summary"), QStringLiteral("--by"), kind}),
                                  {QStringLiteral("TZ=") + tz});
            EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
            EXPECT_EQ(r.Out, summaryfixture::Lines(tz, kind));
            EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
        }
    }
    // Weeks without --by.
    const TRun plain = RunCli(Args(db, {QStringLiteral("summary")}));
    // This run gets no TZ either, so besides the default period it needs the runner's default zone
    // to give Berlin's weeks.
    EXPECT_EQ(plain.Out, summaryfixture::Lines(QStringLiteral("Europe/Berlin"), QStringLiteral("week")));
}

TEST(CliSummary, EmptyDatabaseErrorsAndWrongArguments)
{
    // A database without events is no error: exit code 0, and nothing on either stream, not even a
    // heading.
    const TRun empty = RunCli(Args(testdb::Create(), {QStringLiteral("summary")}));
    EXPECT_EQ(empty.Code, 0) << empty.Err.toStdString();
    EXPECT_TRUE(empty.Out.isEmpty());
    EXPECT_TRUE(empty.Err.isEmpty());

    // A heart-rate cell that can't be read: the message of list --zones.
    const QString bad = testdb::Create(summaryfixture::Sql() +
                                       QStringLiteral("INSERT INTO fbData (timestamp, correctedHr) "
                                                      "VALUES (1465765300000, 99999999999);"));
    // 99999999999 is beyond the 32-bit limit of 2147483647. Both commands must stop with code 1
    // and the same text, and summary must not have printed any period before it failed.
    const TRun list = RunCli(Args(bad, {QStringLiteral("list"), QStringLiteral("--zones")}));
    const TRun summary = RunCli(Args(bad, {QStringLiteral("summary")}));
    EXPECT_EQ(list.Code, 1);
    EXPECT_EQ(summary.Code, 1);
    EXPECT_FALSE(summary.Err.isEmpty());
    EXPECT_EQ(summary.Err, list.Err);
    EXPECT_TRUE(summary.Out.isEmpty());

    // An unknown period, a stray argument, and --by on a command that doesn't take it. They run on
    // the bad database, so code 2 instead of 1 also shows that wrong arguments win over the
    // unreadable cell.
    for (const QStringList &args : {QStringList{QStringLiteral("summary"), QStringLiteral("--by"), QStringLiteral("day")},
                                    QStringList{QStringLiteral("summary"), QStringLiteral("1")},
                                    QStringList{QStringLiteral("list"), QStringLiteral("--by"), QStringLiteral("week")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(Args(bad, args));
        EXPECT_EQ(r.Code, 2);
        EXPECT_TRUE(r.Err.contains(QLatin1String("Aufruf:")));
    }
}

// Odd cells and events: the samples and the time in zone of each year are
// the sums of what list --zones gives the year's events.
TEST(CliSummary, OddCellsAndEventsAddUpAsListCountsThem)
{
    const qint64 t = 1465765200000; // 2016-06-12 21:00:00 UTC
    // Next to the fixture come an event with 0 as its second argument, one on 1969-12-31 (a
    // negative timestamp), one on 2101-01-01 and one two days after t.
    QString sql = summaryfixture::Sql() + testdb::Event(t + 86400000, 0) + testdb::Event(-86400000, 600) +
                  testdb::Event(4133980800000, 600) + testdb::Event(t + 2 * 86400000, 600);
    // Timestamps as a real, as numeric and odd texts, 0 and below;
    // heart rates as NULL, a real, a text and out of the usual range.
    const qint64 d2 = t + 2 * 86400000;
    // The point ends the marker in %1.7, so the first timestamp becomes the real 1465938001000.7.
    // The samples at -86399000 and 4133980801000 lie one second after the starts of the 1969 and
    // 2101 events, and %8 falls exactly on the start of the event with 0.
    sql += QStringLiteral("INSERT INTO fbData (timestamp, correctedHr) VALUES (%1.7, 150), ('%2', 120), ('x', 130), "
                          "('', 140), (0, 150), (-5, 160), (%3, NULL), (%4, 99.9), (%5, '171'), (%6, 300), "
                          "(%7, -20), (-86399000, 100), (4133980801000, 180), (%8, 110);")
               .arg(d2 + 1000)
               .arg(d2 + 2000)
               .arg(d2 + 3000)
               .arg(d2 + 4000)
               .arg(d2 + 5000)
               .arg(d2 + 6000)
               .arg(d2 + 7000)
               .arg(t + 86400000);
    const QString db = testdb::Create(sql);
    const TRun list = RunCli(Args(db, {QStringLiteral("list"), QStringLiteral("--zones")}));
    const TRun summary = RunCli(Args(db, {QStringLiteral("summary"), QStringLiteral("--by"), QStringLiteral("year")}));
    ASSERT_EQ(list.Code, 0) << list.Err.toStdString();
    ASSERT_EQ(summary.Code, 0) << summary.Err.toStdString();
    // Year -> samples and the six zones, from list's lines.
    std::map<QString, std::vector<qint64>> years;
    for (const QString &line : list.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        ASSERT_EQ(f.size(), 13) << line.toStdString();
        // The start in f[1] reads like 30.10.2016 03:59:40, so four characters from position 6 are
        // the year, here 2016.
        std::vector<qint64> &sums = years[f[1].mid(6, 4)];
        // Fills a new year with seven zeros and leaves the sums of a known year as they are.
        sums.resize(7);
        sums[0] += f[5].toLongLong();
        for (int zone = 0; zone < 6; ++zone)
            sums[size_t(zone + 1)] += f[7 + zone].toLongLong();
    }
    QStringList expected, got;
    // The map walks its keys in rising order, and four-digit years sort as text as they do as
    // numbers. The lists are compared in order, so summary has to print the oldest year first.
    for (const auto &[year, sums] : years) {
        QStringList fields{year, QString::number(sums[0])};
        for (int zone = 0; zone < 6; ++zone)
            fields << QString::number(sums[size_t(zone + 1)]);
        expected << fields.join(QLatin1Char(' '));
    }
    for (const QString &line : summary.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        ASSERT_EQ(f.size(), 14) << line.toStdString();
        // Keeps the year, the samples in field 5 and the six zones in fields 8 to 13, the same
        // eight values as in expected.
        got << (QStringList{f[0], f[5]} + f.mid(8)).join(QLatin1Char(' '));
    }
    EXPECT_EQ(got, expected);
    // Guards against both commands losing the same events. The added events lie in 1969, 2016 and
    // 2101, so 2017 has to come from the fixture.
    EXPECT_EQ(got.size(), 4); // 1969, 2016, 2017, 2101
}
