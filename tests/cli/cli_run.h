#pragma once

// Runs hartlyn-export as a user does, for the command-line tests.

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

} // namespace clitest
