// import-recording: turns a TCX or GPX recording into a small activity
// database with one training event.

#include "db/errors.h"
#include "db/datetime.h"
#include "tools/import_recording.h"
#include "tools/tool_cli.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>

// Exit codes: 0 after a successful import, 1 when the import raises EHartlynError, otherwise
// whatever the toolcli helpers return for information options and usage errors.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("import-recording"));
    QCoreApplication::setApplicationVersion(toolcli::Version());
    toolcli::LoadGermanQtTexts(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Liest eine TCX- oder GPX-Aufzeichnung und schreibt eine Datenbank\n"
                       "\"pulsedb.sqlite\" mit einem Trainingsereignis: ein Pulswert je Trackpunkt mit\n"
                       "Herzfrequenz, ein GPS-Wert je Trackpunkt mit Position."));
    toolcli::AddInfoOptions(parser);
    parser.addPositionalArgument(QStringLiteral("AUFZEICHNUNG"), QStringLiteral("Die TCX- oder GPX-Datei."));
    // The default is a relative name, so without this option the database lands in the current
    // working directory.
    const QCommandLineOption outOption({QStringLiteral("o"), QStringLiteral("out")},
                                       QStringLiteral("Zieldatei (Vorgabe: pulsedb.sqlite)."), QStringLiteral("PFAD"),
                                       QStringLiteral("pulsedb.sqlite"));
    const QCommandLineOption forceOption({QStringLiteral("f"), QStringLiteral("force")},
                                         QStringLiteral("Eine vorhandene Datei überschreiben."));
    const QCommandLineOption noProfileOption(QStringLiteral("no-profile"),
                                             QStringLiteral("Die Tabelle \"config\" leer lassen (kein Benutzerprofil)."));
    parser.addOptions({outOption, forceOption, noProfileOption});

    // parse() only reports failure, whereas process() would print its own message and end the
    // program. That leaves the reply to the code below.
    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (parsed) {
        // Asked before the arguments are counted, so an information option works without naming a
        // recording. A negative result means there was nothing to answer and the run goes on.
        if (const int answered = toolcli::AnswerInfoOptions(parser); answered >= 0)
            return answered;
    }
    // A parser error takes precedence over the wrong number of recordings, because the positional
    // arguments mean little after a failed parse.
    if (!parsed || parser.positionalArguments().size() != 1) {
        const QString message = !parsed ? parser.errorText() : QStringLiteral("Genau eine Aufzeichnung angeben");
        return toolcli::UsageError(QStringLiteral("import-recording"), message);
    }

    const QString input = parser.positionalArguments().first();
    const QString out = parser.value(outOption);
    try {
        // The option is negative and the parameter positive, hence the negation: the profile is
        // written unless --no-profile is given.
        const importrec::TImportResult r =
            importrec::ImportRecordingFile(input, out, parser.isSet(forceOption), !parser.isSet(noProfileOption));
        // The strings behind qPrintable are temporaries that live until the end of this statement,
        // so they can be passed straight to printf but not kept in pointers for later use.
        std::printf("%s: Beginn %s UTC, Dauer %s, %d Pulswerte, %d GPS-Werte, %.1f m\n",
                    qPrintable(QDir::toNativeSeparators(out)),
                    qPrintable(QDateTime::fromMSecsSinceEpoch(r.BeginMs, Qt::UTC).toString(Qt::ISODateWithMs)),
                    qPrintable(dt::FormatDuration(r.TrainingTime, QLocale::c())), r.HrRows, r.GpsRows, r.Distance);
    } catch (const EHartlynError &e) {
        // Errors go to stderr, which keeps stdout to the summary line for scripts that read it.
        std::fprintf(stderr, "import-recording: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
