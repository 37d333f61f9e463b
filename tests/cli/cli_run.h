#pragma once

// Runs hartlyn-export as a user does, for the command-line tests.

#include <QProcess>
#include <QProcessEnvironment>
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
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString &pair : env) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        if (value.isEmpty())
            e.remove(name);
        else
            e.insert(name, value);
    }
    p.setProcessEnvironment(e);
    p.start(program, args);
    p.closeWriteChannel();
    if (whileRunning) {
        p.waitForStarted();
        whileRunning(p);
    }
    TRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "hartlyn-export did not finish";
        return r;
    }
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.OutBytes = p.readAllStandardOutput();
    r.Out = QString::fromUtf8(r.OutBytes);
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace clitest
