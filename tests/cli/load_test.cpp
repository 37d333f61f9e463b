// hartlyn-export load and list --load on the load fixture: every day of the
// month against the formulas with the hand-worked loads, in two zones;
// --from and --to; the user's zone bounds; an empty database and the errors
// of summary.

#include "tests/cli/cli_run.h"
#include "tests/support/load_fixture.h"
#include "tests/support/summary_fixture.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using clitest::RunCli;
using clitest::TRun;

namespace {

QStringList Args(const QString &db, const QStringList &args) { return QStringList{QStringLiteral("--db"), db} + args; }

// The output's lines against the days by the formulas, 0.05 per figure.
void ExpectDays(const QString &out, const std::vector<loadfixture::TDay> &days)
{
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(size_t(lines.size()), days.size()) << out.toStdString();
    ASSERT_TRUE(out.isEmpty() || out.endsWith(QLatin1Char('\n')));
    for (size_t i = 0; i < days.size(); ++i) {
        const loadfixture::TDay &d = days[i];
        const QStringList f = lines[int(i)].split(QLatin1Char('\t'));
        SCOPED_TRACE(lines[int(i)].toStdString());
        ASSERT_EQ(f.size(), 6);
        EXPECT_EQ(f[0], d.Date.toString(Qt::ISODate));
        const double expected[] = {d.Load, d.Fitness, d.Fatigue, d.Form};
        for (int k = 0; k < 4; ++k) {
            // One decimal and a point.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?[0-9]+\\.[0-9]$")).match(f[k + 1]).hasMatch());
            EXPECT_NEAR(f[k + 1].toDouble(), expected[k], 0.05) << k;
        }
        EXPECT_EQ(f[5].toInt(), d.Events);
    }
}

} // namespace

TEST(CliLoad, EveryDayOfTheMonthByTheFormulasInTwoZones)
{
    const QString db = testdb::Create(loadfixture::Sql());
    for (const bool berlin : {true, false}) {
        SCOPED_TRACE(berlin ? "Europe/Berlin" : "UTC");
        const QStringList env{berlin ? QStringLiteral("TZ=Europe/Berlin") : QStringLiteral("TZ=UTC")};
        const TRun r = RunCli(Args(db, {QStringLiteral("load")}), env);
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.isEmpty());
        // 2 to 31 March: thirty days, most without events.
        ExpectDays(r.Out, loadfixture::Expected(berlin, QDate(2016, 3, 31)));

        const TRun list = RunCli(Args(db, {QStringLiteral("list"), QStringLiteral("--zones"), QStringLiteral("--load")}), env);
        ASSERT_EQ(list.Code, 0) << list.Err.toStdString();
        const QStringList lines = list.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(size_t(lines.size()), loadfixture::Events().size());
        for (size_t i = 0; i < loadfixture::Events().size(); ++i) {
            const QStringList f = lines[int(i)].split(QLatin1Char('\t'));
            ASSERT_EQ(f.size(), 14) << lines[int(i)].toStdString();
            EXPECT_EQ(f.last(), QLatin1String(loadfixture::Events()[i].Text)) << i;
        }
    }
    // --load alone: the load as the last column after list's seven.
    const TRun plain = RunCli(Args(db, {QStringLiteral("list"), QStringLiteral("--load")}));
    ASSERT_EQ(plain.Code, 0);
    EXPECT_TRUE(plain.Out.startsWith(QStringLiteral("1\t02.03.2016 18:00:00\t")));
    EXPECT_TRUE(plain.Out.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral("\t61\t0\t34.9")));
}

TEST(CliLoad, FromCutsWhatIsPrintedAndToGoesOnDecaying)
{
    const QString db = testdb::Create(loadfixture::Sql());
    const std::vector<loadfixture::TDay> all = loadfixture::Expected(true, QDate(2016, 4, 30));
    const auto slice = [&](const QDate &from, const QDate &to) {
        std::vector<loadfixture::TDay> days;
        for (const loadfixture::TDay &d : all)
            if ((!from.isValid() || d.Date >= from) && d.Date <= to)
                days.push_back(d);
        return days;
    };
    const struct
    {
        QStringList Options;
        QDate From, To;
    } cases[] = {
        // Figures from the first event's day, printed from --from.
        {{"--from", "2016-03-27"}, QDate(2016, 3, 27), QDate(2016, 3, 31)},
        // Past the last event: load 0, fitness and fatigue decaying.
        {{"--to", "2016-04-30"}, QDate(), QDate(2016, 4, 30)},
        {{"--from", "2016-04-10", "--to", "2016-04-12"}, QDate(2016, 4, 10), QDate(2016, 4, 12)},
        // Before the first day: from the first day; one day.
        {{"--from", "2016-01-01", "--to", "2016-03-02"}, QDate(), QDate(2016, 3, 2)},
        {{"--from", "2016-03-10", "--to", "2016-03-10"}, QDate(2016, 3, 10), QDate(2016, 3, 10)},
        // Nothing to print.
        {{"--to", "2016-03-01"}, QDate(), QDate(2016, 3, 1)},
        {{"--from", "2016-04-01"}, QDate(2016, 4, 1), QDate(2016, 3, 31)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Options.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(Args(db, QStringList{QStringLiteral("load")} + c.Options));
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
        ExpectDays(r.Out, slice(c.From, c.To));
    }

    const struct
    {
        QStringList Options;
        const char *Message;
    } wrong[] = {
        {{"--from", "2016-02-30"}, "--from braucht ein Datum der Form YYYY-MM-DD: 2016-02-30"},
        {{"--to", "1.3.2016"}, "--to braucht ein Datum der Form YYYY-MM-DD: 1.3.2016"},
        {{"--to", "2016-3-01"}, "--to braucht ein Datum der Form YYYY-MM-DD: 2016-3-01"},
        {{"--from", "0:00:00"}, "--from braucht ein Datum der Form YYYY-MM-DD: 0:00:00"},
        {{"--from", "2016-03-05", "--to", "2016-03-04"}, "--from 2016-03-05 liegt nach --to 2016-03-04."},
        {{"1"}, "Zu viele Argumente für load: 1"},
    };
    for (const auto &w : wrong) {
        SCOPED_TRACE(w.Options.join(QLatin1Char(' ')).toStdString());
        const TRun r = RunCli(Args(db, QStringList{QStringLiteral("load")} + w.Options));
        EXPECT_EQ(r.Code, 2);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.startsWith(QString::fromUtf8(w.Message) + QLatin1Char('\n'))) << r.Err.toStdString();
    }
    // A date is no time for zones, nor --load an option of summary.
    EXPECT_EQ(RunCli(Args(db, {QStringLiteral("zones"), QStringLiteral("1"), QStringLiteral("--from"),
                               QStringLiteral("2016-03-05")})).Code,
              2);
    EXPECT_EQ(RunCli(Args(db, {QStringLiteral("summary"), QStringLiteral("--load")})).Code, 2);
}

TEST(CliLoad, EmptyDatabaseAndErrorsAsSummary)
{
    const TRun empty = RunCli(Args(testdb::Create(), {QStringLiteral("load"), QStringLiteral("--to"),
                                                      QStringLiteral("2020-01-01")}));
    EXPECT_EQ(empty.Code, 0) << empty.Err.toStdString();
    EXPECT_TRUE(empty.Out.isEmpty());
    EXPECT_TRUE(empty.Err.isEmpty());

    // A heart-rate cell that can't be read: summary's message and code.
    const QString bad = testdb::Create(summaryfixture::Sql() +
                                       QStringLiteral("INSERT INTO fbData (timestamp, correctedHr) "
                                                      "VALUES (1465765300000, 99999999999);"));
    const TRun summary = RunCli(Args(bad, {QStringLiteral("summary")}));
    const TRun load = RunCli(Args(bad, {QStringLiteral("load")}));
    const TRun list = RunCli(Args(bad, {QStringLiteral("list"), QStringLiteral("--load")}));
    EXPECT_EQ(load.Code, 1);
    EXPECT_FALSE(load.Err.isEmpty());
    EXPECT_EQ(load.Err, summary.Err);
    EXPECT_EQ(list.Err, summary.Err);
    EXPECT_TRUE(load.Out.isEmpty());
}

// The zones in force count: the user's bounds in the settings file put the
// fixture's samples into other zones, and the option --zone-bounds over the
// file gives the profile's zones back.
TEST(CliLoad, TheUsersZoneBoundsChangeTheLoad)
{
    const QString db = testdb::Create(loadfixture::Sql());
    const QString config = testenv::TempDir();
    ASSERT_TRUE(QDir(config).mkpath(QStringLiteral("hartlyn")));
    QFile file(config + QStringLiteral("/hartlyn/hartlyn.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[herz]\nzoneBounds=90,100,110,120,130\n");
    file.close();
    const QStringList env{QStringLiteral("XDG_CONFIG_HOME=") + config};

    // 140, 160, 180, 152 and 130 bpm in zone 5, 120 in 4, 100 in 2, 90 in 1:
    // E1 601 s z5; E2 301 s z2; E3 601 s z5; E4 200 s z1 and 191 s z5
    // (1155 / 60 = 19.25); E5 391 s z4; E6 191 s z5.
    const TRun list = RunCli(Args(db, {QStringLiteral("list"), QStringLiteral("--load")}), env);
    ASSERT_EQ(list.Code, 0) << list.Err.toStdString();
    QStringList loads;
    for (const QString &line : list.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        loads << line.section(QLatin1Char('\t'), -1);
    EXPECT_EQ(loads, QStringList({"50.1", "10.0", "50.1", "19.3", "26.1", "15.9", "0.0"}));
    const TRun day = RunCli(Args(db, {QStringLiteral("load"), QStringLiteral("--to"), QStringLiteral("2016-03-02")}), env);
    ASSERT_EQ(day.Code, 0) << day.Err.toStdString();
    EXPECT_TRUE(day.Out.startsWith(QStringLiteral("2016-03-02\t60.1\t"))) << day.Out.toStdString();

    // The profile's bounds as an option: the hand-worked loads again.
    const TRun profile = RunCli(Args(db, {QStringLiteral("--zone-bounds"), QStringLiteral("95,114,133,152,171"),
                                          QStringLiteral("list"), QStringLiteral("--load")}),
                                env);
    ASSERT_EQ(profile.Code, 0) << profile.Err.toStdString();
    QStringList again;
    for (const QString &line : profile.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        again << line.section(QLatin1Char('\t'), -1);
    QStringList expected;
    for (const loadfixture::TEvent &e : loadfixture::Events())
        expected << QLatin1String(e.Text);
    EXPECT_EQ(again, expected);
}
