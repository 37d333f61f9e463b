/*
 * Scans the raw arguments for the informational options and answers the first one found on stdout;
 * a result of 0 tells the caller to exit, -1 to go on. A separate function sets the logging
 * filters and shares no state with the scan.
 */
#include "app/reader_options.h"

#include "db/db_search.h"

#include <QByteArray>
#include <QDir>
#include <QLoggingCategory>
#include <QString>
#include <cstdio>
#include <cstring>

namespace {

// The help; %1 is the built-in path of the database on this system.
const char HelpText[] =
    "Aufruf: hartlyn-reader [DATENBANK]\n"
    "\n"
    "Zeigt die Trainingsereignisse einer Datenbank pulsedb.sqlite (Profil,\n"
    "Zusammenfassung, Pulskurve, Höhenkurve) und exportiert sie als TCX, GPX, FIT\n"
    "oder Kartenseite.\n"
    "\n"
    "Argumente:\n"
    "  DATENBANK     Die Datenbank. Ohne Angabe: HARTLYN_DB, sonst der eingebaute\n"
    "                Pfad $XDG_DATA_HOME/hartlyn/pulsedb.sqlite (meist\n"
    "                ~/.local/share/hartlyn/), dann pulsedb.sqlite neben dem\n"
    "                Programm, zuletzt ein Dialog. Der eingebaute Pfad hier:\n"
    "                %1\n"
    "\n"
    "Optionen:\n"
    "  -h, --help    Zeigt diese Hilfe.\n"
    "  --version     Zeigt Name und Version des Programms.\n"
    "\n"
    "Ohne Programmfenster exportiert hartlyn-export (siehe hartlyn-export --help).\n";

} // namespace

int AnswerInfoOptions(int argc, char **argv)
{
    // The first match wins: "--version --help" prints only the version. Other arguments are passed
    // over without a message.
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // What follows "--" is no option, so a database named "--help" can still be given.
        if (std::strcmp(arg, "--") == 0)
            break;
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            const QByteArray text =
                QString::fromUtf8(HelpText).arg(QDir::toNativeSeparators(DefaultDatabasePath())).toLocal8Bit();
            // Written by length, not as a printf format: the path in the text may contain a
            // percent sign.
            std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("hartlyn-reader %s\n", HARTLYN_VERSION);
            return 0;
        }
    }
    return -1;
}

void QuietWebEngineLogging()
{
    // Warnings and errors still come through. The call replaces rules set by an earlier
    // setFilterRules.
    QLoggingCategory::setFilterRules(QStringLiteral("js.debug=false\n"
                                                    "js.info=false\n"
                                                    "qt.webengine*.debug=false\n"
                                                    "qt.webengine*.info=false\n"));
}
