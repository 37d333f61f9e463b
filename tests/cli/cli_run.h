#pragma once

// Runs hartlyn-export as a user does, for the command-line tests.

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/datetime.h"
#include "db/record_table.h"
#include "db/sqlite_db.h"
#include "tests/support/outside_programs.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace clitest {

struct TRun
{
    int Code = -1;
    QString Out;
    QString Err;
    QByteArray OutBytes;
};

// Runs the program; environment additions as NAME=VALUE, "NAME=" removes.
// whileRunning gets the started process (to signal it, say).
inline TRun RunCli(const QStringList &args, const QStringList &env = {},
                   const QString &program = QStringLiteral(HARTLYN_EXPORT_EXE),
                   const std::function<void(QProcess &)> &whileRunning = {})
{
    const testenv::TProgramRun run = testenv::RunProgram(program, args, env, 120000, {}, whileRunning);
    return {run.Exit, QString::fromUtf8(run.Out), QString::fromUtf8(run.Err), run.Out};
}

// The samples the window loads for an event of the event table: heart
// rates and GPS points.
struct TLoadedCounts
{
    int Hr = 0;
    int Gps = 0;
};
inline TLoadedCounts LoadedCounts(const QString &db, const TRecordTable &events, int row)
{
    const qint64 von = dt::ToUnixSeconds(events.FloatAt(events.FieldIndex(QStringLiteral("utcDateBegin")), row));
    const qint64 bis = dt::ToUnixSeconds(events.FloatAt(events.FieldIndex(QStringLiteral("utcDateEnded")), row));
    TRecordTable hr, gps;
    TfbData h;
    h.SetDataBase(TDbSession(db));
    h.SetDataSet(hr, von, bis);
    TGpsTrack g;
    g.SetDataBase(TDbSession(db));
    g.SetDataSet(gps, von, bis);
    return {hr.RecordCount(), gps.RecordCount()};
}

} // namespace clitest
