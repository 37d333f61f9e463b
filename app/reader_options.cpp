#include "app/reader_options.h"

#include <QLoggingCategory>
#include <cstdio>
#include <cstring>

namespace {

const char HelpText[] =
    "Aufruf: hartlyn-reader [DATENBANK]\n"
    "\n"
    "Zeigt die Trainingsereignisse einer Datenbank pulsedb.sqlite (Profil,\n"
    "Zusammenfassung, Pulskurve, Höhenkurve) und exportiert sie als TCX, GPX, FIT\n"
    "oder Kartenseite.\n"
    "\n"
    "Argumente:\n"
    "  DATENBANK     Die Datenbank. Ohne Angabe: HARTLYN_DB oder der eingebaute Pfad,\n"
    "                dann pulsedb.sqlite neben dem Programm, zuletzt ein Dialog.\n"
    "\n"
    "Optionen:\n"
    "  -h, --help    Zeigt diese Hilfe.\n"
    "  --version     Zeigt Name und Version des Programms.\n"
    "\n"
    "Ohne Programmfenster exportiert hartlyn-export (siehe hartlyn-export --help).\n";

} // namespace

int AnswerInfoOptions(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--") == 0)
            break;
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            std::fputs(HelpText, stdout);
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
    QLoggingCategory::setFilterRules(QStringLiteral("js.debug=false\n"
                                                    "js.info=false\n"
                                                    "qt.webengine*.debug=false\n"
                                                    "qt.webengine*.info=false\n"));
}
