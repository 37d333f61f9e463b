/*
 * Runs the two command-line tools as child processes and checks what a user gets from them: exit
 * code, messages and the files left behind. The tests expect 0 for success, 1 for a run that
 * failed and 2 for wrong arguments. The local RunProgram wraps the one in testenv and decodes its
 * output; the databases written are then read back with SQL.
 */
#include "tests/support/outside_programs.h"
#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tests/tools/sql_query.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct TRun
{
    // Stays at -1 when the program did not end on its own, which matches none of the codes
    // expected below.
    int Exit = -1;
    QString Out;
    QString Err;
};

TRun RunProgram(const QString &program, const QStringList &args)
{
    const testenv::TProgramRun run = testenv::RunProgram(program, args, {}, 60000);
    return {run.Exit, QString::fromUtf8(run.Out), QString::fromUtf8(run.Err)};
}

TEST(MakeDemoDbProgram, WritesRefusesToOverwriteAndRejectsBadOptions)
{
    const QString path = testenv::TempDir() + "/pulsedb.sqlite";
    const QString exe = QStringLiteral(MAKE_DEMO_DB_EXE);

    TRun r = RunProgram(exe, {"--out", path, "--minutes", "1"});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains("12 Ereignisse")) << r.Out.toStdString();
    const QByteArray first = testdb::Hash(path);

    // Another seed would give other content, so the equal hash below shows that the refused run
    // did not rewrite the file.
    r = RunProgram(exe, {"--out", path, "--seed", "5"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.contains("existiert bereits")) << r.Err.toStdString();
    EXPECT_EQ(testdb::Hash(path), first);

    r = RunProgram(exe, {"--out", path, "--force", "--events", "3", "--minutes", "2-4", "--start", "2020-02-02"});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(sqlq::Int(path, "SELECT count(*) FROM trainingevent"), 3);

    // Each case carries --force, so the existing file cannot be the reason for the refusal: code 2
    // has to come from the added argument.
    for (const QStringList &bad : {QStringList{"--minutes", "x"}, QStringList{"--events", "0"},
                                   QStringList{"--start", "2020-13-01"}, QStringList{"--years", "-1"},
                                   QStringList{"--seed", "abc"}, QStringList{"--bogus"}, QStringList{"stray"}}) {
        r = RunProgram(exe, QStringList{"--out", path, "--force"} + bad);
        EXPECT_EQ(r.Exit, 2) << bad.join(' ').toStdString();
    }
    // The three events of the forced run are still there, so a bad argument must be noticed before
    // the old file is replaced.
    EXPECT_EQ(sqlq::Int(path, "SELECT count(*) FROM trainingevent"), 3);
}

TEST(ImportRecordingProgram, ImportsAndReportsErrors)
{
    const QString dir = testenv::TempDir();
    const QString exe = QStringLiteral(IMPORT_RECORDING_EXE);
    // Three points with times in a local offset, as some watches write them.
    const QString sample = dir + "/ride.tcx";
    QFile file(sample);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<TrainingCenterDatabase xmlns="http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2">
<Activities><Activity Sport="Biking"><Id>2020-12-27T15:59:36.000+01:00</Id>
<Lap StartTime="2020-12-27T15:59:36.000+01:00"><Track>
<Trackpoint><Time>2020-12-27T15:59:36.000+01:00</Time><Position><LatitudeDegrees>48.1</LatitudeDegrees><LongitudeDegrees>9.5</LongitudeDegrees></Position><AltitudeMeters>500</AltitudeMeters><HeartRateBpm><Value>115</Value></HeartRateBpm></Trackpoint>
<Trackpoint><Time>2020-12-27T15:59:37.000+01:00</Time><Position><LatitudeDegrees>48.1001</LatitudeDegrees><LongitudeDegrees>9.5</LongitudeDegrees></Position><AltitudeMeters>501</AltitudeMeters><HeartRateBpm><Value>120</Value></HeartRateBpm></Trackpoint>
<Trackpoint><Time>2020-12-27T15:59:39.000+01:00</Time><Position><LatitudeDegrees>48.1002</LatitudeDegrees><LongitudeDegrees>9.5</LongitudeDegrees></Position><AltitudeMeters>502</AltitudeMeters><HeartRateBpm><Value>156</Value></HeartRateBpm></Trackpoint>
</Track></Lap></Activity></Activities></TrainingCenterDatabase>
)");
    // Flushes the text to disk before another process reads it.
    file.close();

    TRun r = RunProgram(exe, {sample, "--out", dir + "/a.sqlite"});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains("3 Pulswerte, 3 GPS-Werte")) << r.Out.toStdString();
    // 15:59:36 at +01:00 is 14:59:36 UTC, or 1609081176 s. An import that dropped the offset would
    // give 1609084776000, one hour more.
    EXPECT_EQ(sqlq::Int(dir + "/a.sqlite", "SELECT min(timestamp) FROM fbData"), 1609081176000LL);

    // The output file exists by now, and without an option to replace it the same call has to
    // fail.
    r = RunProgram(exe, {sample, "--out", dir + "/a.sqlite"});
    EXPECT_EQ(r.Exit, 1);

    r = RunProgram(exe, {dir + "/missing.gpx", "--out", dir + "/b.sqlite"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_FALSE(r.Err.isEmpty());
    // A failed import must not leave a database behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(dir + "/b.sqlite"));

    // No recording named at all is a wrong call (2), unlike a recording that cannot be found (1).
    r = RunProgram(exe, {"--out", dir + "/b.sqlite"});
    EXPECT_EQ(r.Exit, 2);
}

} // namespace
