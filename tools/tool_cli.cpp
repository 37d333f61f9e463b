/*
 * Gives command-line tools a common manner: German Qt texts, help and version output, usage errors
 * and a progress line. A tool registers the options with AddInfoOptions, parses, and then asks
 * AnswerInfoOptions whether the call is already dealt with. Answers go to stdout, while usage
 * errors and progress go to stderr, so redirected output stays free of them.
 */
#include "tools/tool_cli.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <unistd.h>

namespace toolcli {

// HARTLYN_VERSION has to expand to a string literal, because QStringLiteral builds the string at
// compile time.
QString Version() { return QStringLiteral(HARTLYN_VERSION); }

bool LoadGermanQtTexts(QCoreApplication &app)
{
    // An installed translator must outlive its use, so the application owns it. If the file can't
    // be loaded, it is deleted and Qt's own texts stay as they were.
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

QString HelpText(const QCommandLineParser &parser)
{
    QString text = parser.helpText();
    const QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) {
        const QString started = arguments.first();
        const qsizetype at = text.indexOf(started);
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        // Shortens the program's path only in the first line, the usage line:
        // "/opt/bin/make-demo-db" becomes "make-demo-db". Later matches in the descriptions are
        // left alone.
        if (at >= 0 && (lineEnd < 0 || at < lineEnd))
            text.replace(at, started.size(), QFileInfo(started).fileName());
    }
    return text;
}

void AddInfoOptions(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Zeigt diese Hilfe.")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("version"), QStringLiteral("Zeigt Name und Version des Programms.")));
}

// Needs the options from AddInfoOptions and a finished parse. Help wins if both are given.
int AnswerInfoOptions(const QCommandLineParser &parser)
{
    QString text;
    if (parser.isSet(QStringLiteral("help")))
        text = HelpText(parser);
    else if (parser.isSet(QStringLiteral("version")))
        text = QCoreApplication::applicationName() + QLatin1Char(' ') + Version() + QLatin1Char('\n');
    else
        return -1;
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return 0;
}

int UsageError(const QString &program, const QString &message)
{
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Both values are filled in by one arg() call, so a "%1" inside the message isn't replaced.
    const QByteArray text = QStringLiteral("%1: %2\nHilfe: %1 --help\n").arg(program, line).toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    return 2;
}

TProgressLine::TProgressLine(QString label) : FLabel(std::move(label)), FTerminal(isatty(STDERR_FILENO) == 1)
{
    FClock.start();
}

TProgressLine::~TProgressLine() { Finish(); }

void TProgressLine::Show(qint64 done, qint64 total)
{
    if (!FTerminal || total <= 0)
        return;
    const qint64 now = FClock.elapsed();
    // Nothing is drawn in the first second, so short runs stay silent. After that, redraws keep
    // 100 ms apart: after one at 1000 ms, a call at 1050 is skipped. The final state is exempt
    // from the spacing.
    if (now < 1000 || (FDrawn && now - FLastDraw < 100 && done < total))
        return;
    FLastDraw = now;
    const int percent = int(done * 100 / total);
    const QByteArray text =
        QStringLiteral("\r%1 %2/%3 (%4 %)").arg(FLabel).arg(done).arg(total).arg(percent).toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
    FDrawn = true;
}

void TProgressLine::Finish()
{
    if (FDrawn) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
        // Makes a second call do nothing, so the destructor adds no empty line after an explicit
        // Finish.
        FDrawn = false;
    }
}

} // namespace toolcli
