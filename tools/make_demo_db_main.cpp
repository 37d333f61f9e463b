// make-demo-db: writes a demo activity database "pulsedb.sqlite".

#include "db/errors.h"
#include "tools/demo_db.h"
#include "tools/tool_cli.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

// Fixes the program name for toolcli::UsageError and passes on its exit code, so main can report a
// wrong call and leave in one return statement. The parser isn't used.
int Usage(const QCommandLineParser &, const QString &message)
{
    return toolcli::UsageError(QStringLiteral("make-demo-db"), message);
}

} // namespace

// Checks every option before any file is touched: a wrong call returns 2 with the target left
// alone, a failed write returns 1, and success or an answered --help or --version returns 0.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("make-demo-db"));
    QCoreApplication::setApplicationVersion(toolcli::Version());
    toolcli::LoadGermanQtTexts(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Schreibt eine Demo-Datenbank \"pulsedb.sqlite\" (Profil, Trainingsereignisse,\n"
        "Puls- und GPS-Werte). Ohne --events/--years: zwölf Läufe, Radfahrten und\n"
        "Wanderungen mit allen Sonderfällen. Mit --events oder --years: eine Serie von\n"
        "Ereignissen, z. B. für Benchmarks; auf einem Terminal mit Fortschrittsanzeige.\n"
        "Gleicher Startwert (--seed) und gleiche Optionen ergeben dieselbe Datei."));
    toolcli::AddInfoOptions(parser);
    const QCommandLineOption outOption({QStringLiteral("o"), QStringLiteral("out")},
                                       QStringLiteral("Zieldatei (Vorgabe: pulsedb.sqlite)."), QStringLiteral("PFAD"),
                                       QStringLiteral("pulsedb.sqlite"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Startwert des Zufallsgenerators (Vorgabe: 1)."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption eventsOption(QStringLiteral("events"), QStringLiteral("Anzahl der Ereignisse einer Serie."),
                                          QStringLiteral("N"));
    const QCommandLineOption minutesOption(QStringLiteral("minutes"),
                                           QStringLiteral("Dauer jedes Ereignisses in Minuten, oder ein Bereich wie 20-75."),
                                           QStringLiteral("M"));
    const QCommandLineOption yearsOption(QStringLiteral("years"),
                                         QStringLiteral("Die Serie über so viele Jahre verteilen (ohne --events: 200 je Jahr)."),
                                         QStringLiteral("J"));
    const QCommandLineOption startOption(QStringLiteral("start"), QStringLiteral("Erster Tag der Serie (JJJJ-MM-TT, UTC; Vorgabe: 2016-01-04)."),
                                         QStringLiteral("DATUM"));
    const QCommandLineOption forceOption({QStringLiteral("f"), QStringLiteral("force")},
                                         QStringLiteral("Eine vorhandene Datei überschreiben."));
    parser.addOptions({outOption, seedOption, eventsOption, minutesOption, yearsOption, startOption, forceOption});

    if (!parser.parse(QCoreApplication::arguments()))
        return Usage(parser, parser.errorText());
    // Comes before the checks of arguments and values, so --help is answered even beside a bad
    // --seed. An option the parser doesn't know has already ended the call above. The result -1
    // means that neither help nor version was asked for.
    if (const int answered = toolcli::AnswerInfoOptions(parser); answered >= 0)
        return answered;
    if (!parser.positionalArguments().isEmpty())
        return Usage(parser, QStringLiteral("Unerwartetes Argument '%1'").arg(parser.positionalArguments().first()));

    // Fields whose option isn't given keep the defaults of TDemoOptions. Only the seed is read
    // without isSet(), because its option has the default "1" declared above.
    demodb::TDemoOptions options;
    bool ok = true;
    // Base 0 lets the prefix choose the notation: "16" and "0x10" both give 16, while a leading
    // zero means octal, so "010" gives 8.
    options.Seed = parser.value(seedOption).toULongLong(&ok, 0);
    if (!ok)
        return Usage(parser, QStringLiteral("--seed erwartet eine Zahl"));
    if (parser.isSet(eventsOption)) {
        // toInt() clears ok for text and for numbers beyond int, so the range test only has to
        // judge real numbers: 0 and 1000001 are refused, 1 and 1000000 pass.
        options.Events = parser.value(eventsOption).toInt(&ok);
        if (!ok || options.Events < 1 || options.Events > 1000000)
            return Usage(parser, QStringLiteral("--events erwartet eine Zahl von 1 bis 1000000"));
    }
    // The call writes straight into both bounds in options and reports bad input by returning
    // false. Without --minutes it isn't reached, and the default bounds stay.
    if (parser.isSet(minutesOption) &&
        !demodb::ParseMinutes(parser.value(minutesOption), options.MinMinutes, options.MaxMinutes))
        return Usage(parser, QStringLiteral("--minutes erwartet Minuten (1 bis 20160) oder einen Bereich wie 20-75"));
    if (parser.isSet(yearsOption)) {
        // Read as a floating-point number, so part of a year such as 0.5 is accepted; 0 itself is
        // not.
        options.Years = parser.value(yearsOption).toDouble(&ok);
        if (!ok || options.Years <= 0 || options.Years > 100)
            return Usage(parser, QStringLiteral("--years erwartet eine Zahl über 0 (höchstens 100)"));
    }
    if (parser.isSet(startOption)) {
        // Text that isn't an ISO date, or a day that doesn't exist such as 2016-02-30, gives an
        // invalid QDate. Of the valid dates, those from 1971 up to and including the year 9000
        // pass.
        options.Start = QDate::fromString(parser.value(startOption), Qt::ISODate);
        if (!options.Start.isValid() || options.Start.year() < 1971 || options.Start.year() > 9000)
            return Usage(parser, QStringLiteral("--start erwartet ein Datum wie 2016-01-04"));
    }

    const QString out = parser.value(outOption);
    try {
        // Lives inside the try block so that its destructor ends a half-drawn line while an
        // exception unwinds, before the handler below prints its message.
        toolcli::TProgressLine progress(QStringLiteral("Ereignisse"));
        // The callback holds a reference to progress, but options outlives the try block. It may
        // therefore be called only while MakeDemoDatabase runs, not from anything that keeps
        // options for later.
        options.Progress = [&progress](int done, int total) { progress.Show(done, total); };
        const demodb::TDemoResult r = demodb::MakeDemoDatabase(out, options, parser.isSet(forceOption));
        // Ends the progress line before the summary is printed; on a terminal the summary would
        // otherwise continue on the same line.
        progress.Finish();
        std::printf("%s: %d Ereignisse, %lld Pulswerte, %lld GPS-Werte\n", qPrintable(QDir::toNativeSeparators(out)),
                    r.Events, static_cast<long long>(r.HrRows), static_cast<long long>(r.GpsRows));
    } catch (const EHartlynError &e) {
        std::fprintf(stderr, "make-demo-db: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
