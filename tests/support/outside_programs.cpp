/*
 * Runs outside programs through QProcess and returns their exit code and output, reporting a
 * failed start or a timeout to the current GoogleTest test. RunProgram blocks until the child has
 * ended. SchemaErrors builds on it and turns an xmllint run into a text that is empty only for a
 * valid file.
 */
#include "tests/support/outside_programs.h"

#include "tests/support/test_env.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace testenv {

TProgramRun RunProgram(const QString &program, const QStringList &args, const QStringList &env, int timeoutMs,
                       const QByteArray &input, const std::function<void(QProcess &)> &whileRunning)
{
    QProcess p;
    if (!env.isEmpty()) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const QString &pair : env) {
            // Only the first '=' splits the pair: "A=b=c" sets A to "b=c".
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            const QString value = pair.section(QLatin1Char('='), 1);
            if (value.isEmpty())
                e.remove(name);
            else
                e.insert(name, value);
        }
        p.setProcessEnvironment(e);
    }
    p.start(program, args);
    TProgramRun run;
    if (!p.waitForStarted(30000)) {
        ADD_FAILURE() << "cannot start " << program.toStdString() << ": " << p.errorString().toStdString();
        return run;
    }
    if (!input.isEmpty())
        p.write(input);
    // A program that reads to the end of its input would otherwise wait until the timeout.
    p.closeWriteChannel();
    if (whileRunning)
        whileRunning(p);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waits for the killed process to be gone before its remaining output is read.
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish within " << timeoutMs << " ms";
    } else if (p.exitStatus() == QProcess::NormalExit) {
        run.Finished = true;
        run.Exit = p.exitCode();
    }
    // Read after a timeout or crash too, so the caller still gets what was written up to then.
    run.Out = p.readAllStandardOutput();
    run.Err = p.readAllStandardError();
    return run;
}

QString SchemaDir() { return SourceDir() + QStringLiteral("/tests/data/schemas"); }

QString SchemaErrors(const QString &fileName, const QString &schema)
{
    const TProgramRun r = RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                                                 QStringLiteral("--schema"),
                                                                 QDir(SchemaDir()).filePath(schema), fileName});
    if (r.Finished && r.Exit == 0)
        return {};
    const QString messages = QString::fromUtf8(r.Out + r.Err).trimmed();
    if (!r.Finished)
        return QStringLiteral("xmllint did not run to its end. ") + messages;
    return messages.isEmpty() ? QStringLiteral("xmllint exit code %1 without a message").arg(r.Exit) : messages;
}

} // namespace testenv
