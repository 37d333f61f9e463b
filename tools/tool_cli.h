#pragma once

// What the command-line tools share: Qt's own parser texts in German, the
// version, one line for a wrong argument, and progress on a terminal.

#include <QElapsedTimer>
#include <QString>

class QCoreApplication;
class QCommandLineParser;

namespace toolcli {

// The version every program of the project answers --version with.
QString Version();

// Loads Qt's German translation (qtbase_de from Qt's translations folder), so
// that the texts QCommandLineParser writes itself are German too; call before
// the options are added. False when Qt's translations are not installed.
bool LoadGermanQtTexts(QCoreApplication &app);

// Adds -h/--help and --version, as hartlyn-export and hartlyn-reader answer
// them (no --help-all with Qt's own options, no -v).
void AddInfoOptions(QCommandLineParser &parser);

// After parsing: prints the help (HelpText) or "<program> <version>" to
// stdout and returns 0 when one was asked for; -1 otherwise.
int AnswerInfoOptions(const QCommandLineParser &parser);

// The parser's help with the program's name in its first line in place of
// the path it was started with.
QString HelpText(const QCommandLineParser &parser);

// Prints "<program>: <message>" and "Hilfe: <program> --help" to stderr;
// returns the exit code for wrong arguments, 2.
int UsageError(const QString &program, const QString &message);

// A progress line on stderr for long work: drawn only when stderr is a
// terminal and the work has run for more than a second, redrawn at most ten
// times a second, ended by Finish (or the destructor).
class TProgressLine
{
public:
    explicit TProgressLine(QString label);
    ~TProgressLine();

    void Show(qint64 done, qint64 total);
    void Finish();

private:
    QString FLabel;
    bool FTerminal;
    bool FDrawn = false;
    QElapsedTimer FClock;
    qint64 FLastDraw = 0;
};

} // namespace toolcli
