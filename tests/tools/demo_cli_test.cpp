#include "tests/support/test_db.h"
#include "tests/support/test_env.h"
#include "tests/tools/sql_query.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct TRun
{
    int Exit = -1;
    QString Out;
    QString Err;
};

TRun RunProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(MakeDemoDbProgram, WritesRefusesToOverwriteAndRejectsBadOptions)
{
    const QString path = testenv::TempDir() + "/pulsedb.sqlite";
    const QString exe = QStringLiteral(MAKE_DEMO_DB_EXE);

    TRun r = RunProgram(exe, {"--out", path, "--minutes", "1"});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains("12 Ereignisse")) << r.Out.toStdString();
    const QByteArray first = testdb::Hash(path);

    r = RunProgram(exe, {"--out", path, "--seed", "5"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.contains("existiert bereits")) << r.Err.toStdString();
    EXPECT_EQ(testdb::Hash(path), first);

    r = RunProgram(exe, {"--out", path, "--force", "--events", "3", "--minutes", "2-4", "--start", "2020-02-02"});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(sqlq::Int(path, "SELECT count(*) FROM trainingevent"), 3);

    for (const QStringList &bad : {QStringList{"--minutes", "x"}, QStringList{"--events", "0"},
                                   QStringList{"--start", "2020-13-01"}, QStringList{"--years", "-1"},
                                   QStringList{"--seed", "abc"}, QStringList{"--bogus"}, QStringList{"stray"}}) {
        r = RunProgram(exe, QStringList{"--out", path, "--force"} + bad);
        EXPECT_EQ(r.Exit, 2) << bad.join(' ').toStdString();
    }
    EXPECT_EQ(sqlq::Int(path, "SELECT count(*) FROM trainingevent"), 3);
}

TEST(ImportRecordingProgram, ImportsAndReportsErrors)
{
    const QString dir = testenv::TempDir();
    const QString exe = QStringLiteral(IMPORT_RECORDING_EXE);
    const QString sample = testenv::SharedDir() + "/samples/fitbit_versa_ride_local_offset.tcx";

    TRun r = RunProgram(exe, {sample, "--out", dir + "/a.sqlite"});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains("465 Pulswerte")) << r.Out.toStdString();

    r = RunProgram(exe, {sample, "--out", dir + "/a.sqlite"});
    EXPECT_EQ(r.Exit, 1);

    r = RunProgram(exe, {dir + "/missing.gpx", "--out", dir + "/b.sqlite"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_FALSE(r.Err.isEmpty());
    EXPECT_FALSE(QFile::exists(dir + "/b.sqlite"));

    r = RunProgram(exe, {"--out", dir + "/b.sqlite"});
    EXPECT_EQ(r.Exit, 2);
}

} // namespace
