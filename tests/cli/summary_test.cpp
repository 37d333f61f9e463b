// hartlyn-export summary: the events added up by week, month and year, as
// worked by hand on the summary fixture in two zones, and its errors.

#include "tests/cli/cli_run.h"
#include "tests/support/summary_fixture.h"
#include "tests/support/test_db.h"

#include <QStringList>
#include <gtest/gtest.h>

using clitest::RunCli;
using clitest::TRun;

namespace {

QStringList Args(const QString &db, const QStringList &args) { return QStringList{QStringLiteral("--db"), db} + args; }

} // namespace

TEST(CliSummary, LinesWorkedByHandInTwoZones)
{
    const QString db = testdb::Create(summaryfixture::Sql());
    for (const QString tz : {QStringLiteral("Europe/Berlin"), QStringLiteral("Asia/Tokyo")}) {
        for (const QString kind : {QStringLiteral("week"), QStringLiteral("month"), QStringLiteral("year")}) {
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
    EXPECT_EQ(plain.Out, summaryfixture::Lines(QStringLiteral("Europe/Berlin"), QStringLiteral("week")));
}

TEST(CliSummary, EmptyDatabaseErrorsAndWrongArguments)
{
    const TRun empty = RunCli(Args(testdb::Create(), {QStringLiteral("summary")}));
    EXPECT_EQ(empty.Code, 0) << empty.Err.toStdString();
    EXPECT_TRUE(empty.Out.isEmpty());
    EXPECT_TRUE(empty.Err.isEmpty());

    // A heart-rate cell that can't be read: the message of list --zones.
    const QString bad = testdb::Create(summaryfixture::Sql() +
                                       QStringLiteral("INSERT INTO fbData (timestamp, correctedHr) "
                                                      "VALUES (1465765300000, 99999999999);"));
    const TRun list = RunCli(Args(bad, {QStringLiteral("list"), QStringLiteral("--zones")}));
    const TRun summary = RunCli(Args(bad, {QStringLiteral("summary")}));
    EXPECT_EQ(list.Code, 1);
    EXPECT_EQ(summary.Code, 1);
    EXPECT_FALSE(summary.Err.isEmpty());
    EXPECT_EQ(summary.Err, list.Err);
    EXPECT_TRUE(summary.Out.isEmpty());

    for (const QStringList &args : {QStringList{QStringLiteral("summary"), QStringLiteral("--by"), QStringLiteral("day")},
                                    QStringList{QStringLiteral("summary"), QStringLiteral("1")},
                                    QStringList{QStringLiteral("list"), QStringLiteral("--by"), QStringLiteral("week")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(Args(bad, args));
        EXPECT_EQ(r.Code, 2);
        EXPECT_TRUE(r.Err.contains(QLatin1String("Aufruf:")));
    }
}
