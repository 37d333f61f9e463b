#pragma once

// Outside programs that check what the program wrote (xmllint, gpsbabel,
// Chromium) and the programs of this project. A check that needs such a
// program fails when the program cannot be started: it never passes without
// having looked.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

namespace testenv {

struct TProgramRun
{
    bool Finished = false; // started and ended on its own (not crashed, not killed)
    int Exit = -1;         // exit code when Finished, else -1
    QByteArray Out;
    QByteArray Err;
};

// Runs program (a name looked up in PATH, or a path) and waits for it.
// env: additions to the environment as NAME=VALUE; "NAME=" removes NAME.
// input goes to its standard input, which is then closed. A program that
// cannot start, or that is still running after timeoutMs (it is then
// killed), fails the current test with the reason. whileRunning gets the
// started process before the wait (to signal it, say).
TProgramRun RunProgram(const QString &program, const QStringList &args, const QStringList &env = {},
                       int timeoutMs = 120000, const QByteArray &input = {},
                       const std::function<void(QProcess &)> &whileRunning = {});

// The folder of the XML schemas kept in the project (tests/data/schemas).
QString SchemaDir();

// xmllint --noout --nonet --schema <schema> <fileName>, with schema a file of
// SchemaDir() such as "tcx-with-extensions.xsd" or "gpx-with-extensions.xsd".
// Empty when the file is valid; else xmllint's messages, or why xmllint did
// not run (never empty then, so EXPECT_EQ(SchemaErrors(...), QString()) fails).
QString SchemaErrors(const QString &fileName, const QString &schema);

} // namespace testenv
