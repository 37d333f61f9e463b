// list-events: prints the profile and the events of an activity database,
// as the main window shows them (tab caption, duration, distance, samples).

#include "db/errors.h"
#include "tools/event_list.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

// Returns 0 after a listing or the help text, 1 when EHartlynError is raised while the database is
// read, and 2 for a wrong call.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("list-events"));
    // The program's texts are German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Listet die Trainingsereignisse einer Aktivitätsdatenbank: Reiterbeschriftung (Ortszeit), Dauer,\n"
        "Strecke und die Zahl der Puls- und GPS-Werte im Zeitfenster des Ereignisses."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DATENBANK"), QStringLiteral("Vorgabe: pulsedb.sqlite"));
    // parse() only reports its result, whereas process() would print and exit by itself, so help,
    // messages and exit codes stay under the control of this function.
    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (parsed && parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    // No argument at all is fine and selects the default name below. Two names are refused like an
    // unknown option but need a text of their own, since errorText() is meant for a failed
    // parse().
    if (!parsed || parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "list-events: %s\n\n%s",
                     qPrintable(parsed ? QStringLiteral("Höchstens eine Datenbank angeben") : parser.errorText()),
                     qPrintable(parser.helpText()));
        return 2;
    }
    const QString path =
        parser.positionalArguments().isEmpty() ? QStringLiteral("pulsedb.sqlite") : parser.positionalArguments().first();

    try {
        // The profile line goes out before the events are read, so a failure in ListEvents can
        // leave that line on stdout and the error on stderr.
        std::printf("%s\n", qPrintable(eventlist::ProfileLine(path)));
        const auto events = eventlist::ListEvents(path);
        for (const QString &line : eventlist::FormatEvents(events))
            std::printf("%s\n", qPrintable(line));
        std::printf("%d Ereignisse\n", int(events.size()));
    } catch (const EHartlynError &e) {
        std::fprintf(stderr, "list-events: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
