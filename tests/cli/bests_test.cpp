// hartlyn-export bests: the records worked by hand on the records fixture,
// of all events and of one, and the arguments it refuses.

#include "tests/cli/cli_run.h"
#include "tests/support/records_fixture.h"
#include "tests/support/test_db.h"

#include <QStringList>
#include <gtest/gtest.h>

using clitest::RunCli;
using clitest::TRun;

namespace {

TRun Bests(const QString &db, const QStringList &args, const QStringList &env = {})
{
    return RunCli(QStringList{QStringLiteral("--db"), db, QStringLiteral("bests")} + args, env);
}

} // namespace

TEST(CliBests, RecordsWorkedByHandOfAllEventsAndOfEach)
{
    const QString db = testdb::Create(recordsfixture::Sql());
    const TRun all = Bests(db, {});
    EXPECT_EQ(all.Code, 0) << all.Err.toStdString();
    EXPECT_EQ(all.Out, recordsfixture::AllTimeLines());
    EXPECT_TRUE(all.Err.isEmpty());

    const struct
    {
        const char *Event;
        const char *Lines;
    } cases[] = {
        {"1", "hr1\t160\t1\t12.06.2016 10:00:00\t0:10:00\nhr5\t160\t1\t12.06.2016 10:00:00\t0:10:00\n"
              "hr10\t160\t1\t12.06.2016 10:00:00\t0:10:00\nhr20\t160\t1\t12.06.2016 10:00:00\t0:10:00\n"
              "hr60\t133\t1\t12.06.2016 10:00:00\t0:00:00\n"},
        // Shorter than 10 minutes of samples: no hr10, hr20, hr60.
        {"2", "hr1\t170\t2\t13.06.2016 10:00:00\t0:00:00\nhr5\t170\t2\t13.06.2016 10:00:00\t0:00:00\n"},
        {"3", "hr1\t100\t3\t14.06.2016 10:00:00\t0:00:00\nhr5\t100\t3\t14.06.2016 10:00:00\t0:00:00\n"
              "km1\t0:05:00\t3\t14.06.2016 10:00:00\t0:01:35\n"},
        {"4", "hr1\t170\t4\t15.06.2016 10:00:00\t0:00:00\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Event);
        const TRun r = Bests(db, {QString::fromLatin1(c.Event)});
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, QString::fromLatin1(c.Lines));
    }

    // The offsets count from the first sample, not by the clock: the same
    // lines in another zone but for the captions.
    const TRun tokyo = Bests(db, {QStringLiteral("3")}, {QStringLiteral("TZ=Asia/Tokyo")});
    EXPECT_EQ(tokyo.Out, QString::fromLatin1(cases[2].Lines).replace(QLatin1String("10:00:00"), QLatin1String("17:00:00")));
}

TEST(CliBests, SamplesOutOfTableOrderGiveTheSameRecordsAndWrongArgumentsAreRefused)
{
    // The fixture's rows written back to front: the walk meets them out of
    // time order and takes them again in order.
    const QString db = testdb::Create(recordsfixture::Sql());
    testdb::Exec(db, QStringLiteral("CREATE TABLE f2 AS SELECT * FROM fbData ORDER BY timestamp DESC;"
                                    "DELETE FROM fbData; INSERT INTO fbData SELECT * FROM f2; DROP TABLE f2;"
                                    "CREATE TABLE g2 AS SELECT * FROM gpstrack ORDER BY timestamp DESC;"
                                    "DELETE FROM gpstrack; INSERT INTO gpstrack SELECT * FROM g2; DROP TABLE g2;"));
    const TRun all = Bests(db, {});
    EXPECT_EQ(all.Code, 0) << all.Err.toStdString();
    EXPECT_EQ(all.Out, recordsfixture::AllTimeLines());

    const TRun missing = Bests(db, {QStringLiteral("9")});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_TRUE(missing.Err.contains(QLatin1String("Ereignis 9 gibt es nicht")));
    EXPECT_TRUE(missing.Out.isEmpty());
    for (const QStringList &args : {QStringList{QStringLiteral("x")}, QStringList{QStringLiteral("1"), QStringLiteral("2")},
                                    QStringList{QStringLiteral("--by"), QStringLiteral("week")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const TRun r = Bests(db, args);
        EXPECT_EQ(r.Code, 2);
        EXPECT_TRUE(r.Err.contains(QLatin1String("Aufruf:")));
    }
    // An empty database has no records and says nothing.
    const TRun empty = Bests(testdb::Create(), {});
    EXPECT_EQ(empty.Code, 0);
    EXPECT_TRUE(empty.Out.isEmpty());
}
