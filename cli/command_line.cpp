/*
 * Turns the arguments of hartlyn-export into a TCommandLine and writes the usage and help texts.
 * Two tables carry both jobs: TOptions holds the options with their descriptions, and Commands()
 * holds one row per command with its operands, its own options and its help. Parse lets
 * QCommandLineParser split the arguments, finds the row of the command, and checks operands,
 * option ownership and values against it; the first mistake found ends it with a TUsageError.
 * UsageText and HelpText walk the same tables, so a new option or command has to be entered there
 * to be both accepted and described. No database is opened here, so whether an event exists is
 * left open.
 */
#include "cli/command_line.h"

#include "db/datetime.h"
#include "db/db_search.h"
#include "export/user_settings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace {

// The options as one set, built anew for each Parse and HelpText. The order of an option's names
// matters: ownership and error texts use the first name, the search for a meant option uses the
// last, so a short name has to stand before the long one, as with h and help.
struct TOptions
{
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Zeigt diese Hilfe.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Zeigt Name und Version des Programms.")};
    // The built-in path is filled in when the object is made, so the help shows the path that
    // applies on this machine.
    QCommandLineOption db{QStringLiteral("db"),
                          QStringLiteral("Die Datenbank pulsedb.sqlite. Ohne --db wird gesucht wie im "
                                         "Programmfenster: HARTLYN_DB oder der eingebaute Pfad (hier: %1), "
                                         "dann pulsedb.sqlite neben dem Programm.")
                              .arg(QDir::toNativeSeparators(DefaultDatabasePath())),
                          QStringLiteral("PFAD")};
    // Two switches instead of one with a value, because leaving out both is a third case: Parse
    // then leaves UseGps at its default.
    QCommandLineOption gps{QStringLiteral("gps"), QStringLiteral("tcx, fit: mit GPS-Positionen.")};
    QCommandLineOption noGps{QStringLiteral("no-gps"), QStringLiteral("tcx, fit: ohne GPS-Positionen.")};
    QCommandLineOption hr{QStringLiteral("hr"),
                          QStringLiteral("gpx: jeder Trackpunkt bekommt die Herzfrequenz des zeitlich "
                                         "nächsten Herzfrequenzwerts (höchstens 5 s entfernt).")};
    // The last argument is the default that parser.value() returns when the option is absent, so
    // Parse splits the same kind of list either way. FIT files are written by "all" only when the
    // list names fit.
    QCommandLineOption formats{QStringLiteral("formats"),
                               QStringLiteral("all: die Formate, durch Kommas getrennt, aus tcx, gpx, html und fit "
                                              "(Vorgabe: tcx,gpx,html)."),
                               QStringLiteral("LISTE"), QStringLiteral("tcx,gpx,html")};

    QCommandLineOption zones{QStringLiteral("zones"),
                             QStringLiteral("list: hängt an jede Zeile die Sekunden in den Pulszonen 0 bis 5 an.")};

    QCommandLineOption load{QStringLiteral("load"),
                            QStringLiteral("list: hängt an jede Zeile die Belastung des Ereignisses an (wie bei load).")};

    // One option with two meanings: a time after the first heart-rate value for zones, a calendar
    // date for load. The parser takes it as plain text, and Parse chooses the reading once the
    // command is known.
    QCommandLineOption from{QStringLiteral("from"),
                            QStringLiteral("zones: nur die Herzfrequenzwerte ab dieser Zeit (H:MM:SS) nach dem ersten "
                                           "Wert des Ereignisses (einschließlich). load: die Tage ab diesem Datum "
                                           "(YYYY-MM-DD, einschließlich)."),
                            QStringLiteral("H:MM:SS|YYYY-MM-DD")};
    QCommandLineOption to{QStringLiteral("to"),
                          QStringLiteral("zones: nur die Herzfrequenzwerte bis zu dieser Zeit (H:MM:SS) nach dem "
                                         "ersten Wert des Ereignisses (einschließlich). load: die Tage bis zu diesem "
                                         "Datum (YYYY-MM-DD, einschließlich), auch über das letzte Ereignis hinaus."),
                          QStringLiteral("H:MM:SS|YYYY-MM-DD")};

    // Parse looks up this value for every command, not just for summary, so the default has to be
    // a name that PeriodKindFromName accepts.
    QCommandLineOption by{QStringLiteral("by"),
                          QStringLiteral("summary: je Woche (ISO-Woche, Vorgabe), Monat oder Jahr."),
                          QStringLiteral("week|month|year"), QStringLiteral("week")};

    // No command row names this option, --hrrest or --zone-bounds, and that is what lets them
    // stand with every command.
    QCommandLineOption hrMax{QStringLiteral("hrmax"),
                             QStringLiteral("Die maximale Herzfrequenz (100 bis 240) für diesen Aufruf, statt der "
                                            "Einstellungsdatei (%1) und der Formel des Profils; die Pulszonen sind "
                                            "dann, ohne eigene Grenzen, 50, 60, 70, 80 und 90 Prozent davon.")
                                 .arg(QDir::toNativeSeparators(TUserSettings::DefaultFileName())),
                             QStringLiteral("N")};
    QCommandLineOption hrRest{QStringLiteral("hrrest"),
                              QStringLiteral("Der Ruhepuls (30 bis 120, unter HRmax) für diesen Aufruf; er ändert "
                                             "keine Pulszone."),
                              QStringLiteral("N")};
    QCommandLineOption zoneBounds{QStringLiteral("zone-bounds"),
                                  QStringLiteral("Die unteren Grenzen der Pulszonen 1 bis 5 in Schlägen je Minute "
                                                 "für diesen Aufruf: fünf ganze Zahlen, streng steigend, über 0 und "
                                                 "unter HRmax; Zone 0 reicht von 0 bis zur ersten, Zone 5 von der "
                                                 "letzten bis HRmax."),
                                  QStringLiteral("A,B,C,D,E")};

    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("list, summary, zones, load, bests, settings: tsv (Vorgabe) durch Tabulatoren getrennt wie "
                                             "oben beschrieben; csv (RFC 4180, Kommas, mit Kopfzeile) oder json (ein Array von "
                                             "Objekten, Zahlen als Zahlen, Dauern in Sekunden); in csv und json der "
                                             "Beginn als ISO-8601-Zeit mit Zeitzone statt des Reiters."),
                              QStringLiteral("tsv|csv|json"), QStringLiteral("tsv")};

    QCommandLineOption sport{QStringLiteral("sport"),
                             QStringLiteral("tcx, fit, all: die Sportart der Aktivität: running, cycling, walking, "
                                            "hiking, swimming oder other (Vorgabe: die Einstellung sport der Gruppe "
                                            "[export] in $XDG_CONFIG_HOME/hartlyn/hartlyn.conf, sonst other)."),
                             QStringLiteral("NAME")};

    // The one list that Parse, the help and the search for a meant option go through: an option
    // missing here is neither accepted nor described. Its order is the order of the help and
    // decides which misplaced option is reported first. The pointers lead into this object, so
    // they must not outlive it.
    QList<const QCommandLineOption *> All() const
    {
        return {&db,    &hrMax, &hrRest, &zoneBounds, &gps, &noGps, &hr,     &formats, &sport,
                &zones, &load,  &from,   &to,         &by,  &format, &help, &version};
    }
};

// The option as the help heads it, with every name and then the placeholder of its value: "-h,
// --help" or "--db PFAD". A name of one letter gets one dash, a longer one two.
QString OptionName(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QLatin1Char(' ') + option.valueName();
    return text;
}

// The help's width: texts are wrapped before column 80.
constexpr int HelpWidth = 79;

// Text broken into lines of at most HelpWidth columns at blanks, each line
// indented by `indent` blanks.
QString Wrapped(const QString &text, int indent)
{
    const QString margin(indent, QLatin1Char(' '));
    QString out;
    QString line;
    // Runs of blanks shrink to one, since empty parts are skipped; a text can't be aligned by
    // extra blanks.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the blank before the word. With an indent of 16 and 55 characters in the line,
        // a word of 7 ends at 79 and still fits, while one of 8 would reach 80 and starts a new
        // line. The test for an empty line keeps a word wider than the whole line from leaving a
        // blank line before it; such a word is never split and sticks out.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > HelpWidth) {
            out += margin + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The last line is still pending after the loop. An empty text has none and gives an empty
    // string without a line break.
    if (!line.isEmpty())
        out += margin + line + QLatin1Char('\n');
    return out;
}

// A row of a two-column table: the name from column 2, the text from column
// `column`, wrapped; a name too wide for its column puts the text below it.
QString HelpRow(const QString &name, const QString &text, int column)
{
    const QString first = QStringLiteral("  ") + name;
    const QString body = Wrapped(text, column);
    // At least one blank has to stay between name and text. With column 16, "  html N DATEI" has
    // 14 characters and fits; from 16 characters on, the text moves below the name.
    if (first.size() + 1 > column)
        return first + QLatin1Char('\n') + body;
    // The body already begins with `column` blanks, so cutting as many characters as the name
    // takes leaves the text in its column: "  zones N" has 9, and 7 of the 16 blanks remain.
    return first + body.mid(first.size());
}

// One row per command: what the parser accepts and what the usage and the
// help say of it.
struct TCommandRow
{
    QString Name;
    TCommandLine::TCommand Command;
    // The operands after the name, as the help names them: "N" is the
    // event's number, any other the file or folder written; one in brackets
    // may be left out.
    QStringList Operands;
    // The options that apply to this command alone.
    QStringList Options;
    // The options as the usage line shows them.
    QString OptionUsage;
    QString Help;

    // The command with its operands, such as "tcx N DATEI"; the usage lines and the help table
    // both show it.
    QString Synopsis() const { return (QStringList{Name} + Operands).join(QLatin1Char(' ')); }
};

// The rows are built on the first call and kept until the program ends, so pointers into them, as
// FindCommand returns, stay valid as long as nobody changes the vector.
const std::vector<TCommandRow> &Commands()
{
    using C = TCommandLine::TCommand;
    // Each row lists its fields in the order of TCommandRow. The names in Options are plain
    // strings compared with the first name of an option: one misspelt here restricts nothing, and
    // an option that no row names is accepted with every command. Operands are matched by
    // position, so one in brackets has to come after the required ones.
    static const std::vector<TCommandRow> rows = {
        {QStringLiteral("list"), C::List, {}, {QStringLiteral("zones"), QStringLiteral("load"), QStringLiteral("format")},
         QStringLiteral("[--zones] [--load] [--format tsv|csv|json]"),
         QStringLiteral("Eine Zeile je Ereignis, durch Tabulatoren getrennt: N, Reiter (Beginn), Dauer (HH:MM:SS "
                        "in ASCII-Ziffern, wie in jeder Sprache), Strecke in Metern, Kalorien (je eine "
                        "Nachkommastelle mit Punkt), Anzahl der Herzfrequenzwerte, Anzahl der GPS-Werte; mit --zones "
                        "dazu die Sekunden in den Pulszonen 0 bis 5, mit --load als letzte Spalte die Belastung des "
                        "Ereignisses (wie bei load).")},
        {QStringLiteral("tcx"), C::Tcx, {QStringLiteral("N"), QStringLiteral("DATEI")},
         {QStringLiteral("gps"), QStringLiteral("no-gps"), QStringLiteral("sport")},
         QStringLiteral("[--gps | --no-gps] [--sport NAME]"),
         QStringLiteral("Schreibt die TCX-Datei des Ereignisses wie die Schaltfläche \"TCX Export\"; GPS-Positionen "
                        "mit --gps, keine mit --no-gps, sonst wie das Kontrollkästchen \"TCX Export mit GPS Info\" "
                        "es setzen würde.")},
        {QStringLiteral("gpx"), C::Gpx, {QStringLiteral("N"), QStringLiteral("DATEI")}, {QStringLiteral("hr")},
         QStringLiteral("[--hr]"),
         QStringLiteral("Schreibt die GPX-Datei wie die Schaltfläche \"GPX Export\" (mit --hr auch die Herzfrequenz "
                        "je Trackpunkt).")},
        {QStringLiteral("html"), C::Html, {QStringLiteral("N"), QStringLiteral("DATEI")}, {}, QString(),
         QStringLiteral("Schreibt die Kartenseite wie die Schaltfläche \"Anzeige OS Map\". DATEI \"-\" schreibt "
                        "auf die Standardausgabe; eine Pipe oder ein Gerät wird beschrieben, nicht ersetzt.")},
        {QStringLiteral("fit"), C::Fit, {QStringLiteral("N"), QStringLiteral("DATEI")},
         {QStringLiteral("gps"), QStringLiteral("no-gps"), QStringLiteral("sport")},
         QStringLiteral("[--no-gps] [--sport NAME]"),
         QStringLiteral("Schreibt die FIT-Datei des Ereignisses (FIT-Aktivität, binär) wie die Schaltfläche \"FIT "
                        "Export\": ein Datensatz je Trackpunkt der TCX-Datei, mit den GPS-Positionen, ohne sie mit "
                        "--no-gps. Zeiten vor dem 31.12.1989 kann FIT nicht schreiben; "
                        "auf ein Terminal schreibt fit nicht (Rückgabewert 2).")},
        {QStringLiteral("all"), C::All, {QStringLiteral("ORDNER")}, {QStringLiteral("formats"), QStringLiteral("sport")},
         QStringLiteral("[--formats tcx,gpx,html,fit] [--sport NAME]"),
         QStringLiteral("Schreibt für jedes Ereignis die Dateien unter den Namen, die der Speichern-Dialog vorschlägt "
                        "(\"Activity 13-06-2016 09_05_09.tcx\"), und ersetzt gleichnamige Dateien; gleiche Namen "
                        "bekommen \" (2)\", \" (3)\". Ohne Herzfrequenzwerte keine TCX- und keine FIT-Datei, ohne GPS-Werte keine "
                        "GPX-Datei und keine Kartenseite. Die letzte Zeile nennt die Zahl der Dateien. Ein "
                        "fehlender ORDNER wird samt Elternordnern angelegt.")},
        {QStringLiteral("zones"), C::Zones, {QStringLiteral("N")},
         {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("format")},
         QStringLiteral("[--from H:MM:SS] [--to H:MM:SS] [--format tsv|csv|json]"),
         QStringLiteral("Eine Zeile je Pulszone 0 bis 5, durch Tabulatoren getrennt: Zone, Name, untere und obere "
                        "Grenze in Schlägen je Minute (wie im Fenster \"Meine Pulsraten\"), Sekunden in der Zone, "
                        "Anteil in Prozent (eine Nachkommastelle mit Punkt). Mit --from und --to nur der Ausschnitt: "
                        "die Werte von --from bis --to nach dem ersten Herzfrequenzwert des Ereignisses (beide "
                        "Grenzen eingeschlossen, eine fehlende offen), gezählt wie ein Ereignis aus diesen Werten "
                        "allein (der letzte zählt 1 s); ein Ausschnitt ohne Werte gibt sechs Zeilen mit 0.")},
        {QStringLiteral("summary"), C::Summary, {}, {QStringLiteral("by"), QStringLiteral("format")},
         QStringLiteral("[--by week|month|year] [--format tsv|csv|json]"),
         QStringLiteral("Eine Zeile je Zeitraum mit Ereignissen, zeitlich geordnet, durch Tabulatoren getrennt: "
                        "Zeitraum (ISO-Woche 2016-W23, Monat 2016-06 oder Jahr 2016, nach dem lokalen Datum des "
                        "Beginns; ein Ereignis über Mitternacht bleibt im Zeitraum seines Beginns), Zahl der "
                        "Ereignisse, Summe der Dauer, der Strecke in Metern und der Kalorien (wie bei list), Zahl "
                        "der Herzfrequenzwerte (wie bei list gezählt), durchschnittliche Herzfrequenz (abgeschnitten, "
                        "0 ohne Werte) und höchste, Sekunden in den Pulszonen 0 bis 5 (wie bei zones).")},
        {QStringLiteral("load"), C::Load, {}, {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("format")},
         QStringLiteral("[--from YYYY-MM-DD] [--to YYYY-MM-DD] [--format tsv|csv|json]"),
         QStringLiteral("Trainingsbelastung und Form: eine Zeile je Kalendertag vom Tag des ersten Ereignisses bis "
                        "zum Tag des letzten (oder bis --to), durch Tabulatoren getrennt: Datum, Belastung des Tages, "
                        "Fitness, Ermüdung, Form (je eine Nachkommastelle mit Punkt), Zahl der Ereignisse. Die "
                        "Belastung eines Ereignisses ist die Summe über die Pulszonen 1 bis 5 von Zonennummer mal "
                        "Minuten in der Zone (wie bei zones gezählt; TRIMP nach Edwards); die eines Tages die Summe "
                        "der Ereignisse, die an diesem lokalen Datum beginnen. Fitness und Ermüdung sind gleitende "
                        "Mittel der Tagesbelastung über 42 und 7 Tage: f = f(Vortag) + (Belastung - f(Vortag)) * "
                        "(1 - e^(-1/42)), bei der Ermüdung 7 statt 42, beide 0 am Tag vor dem ersten Ereignis. "
                        "Form ist Fitness minus Ermüdung des Vortags. Gerechnet wird immer ab dem ersten Ereignis; "
                        "--from kürzt nur die Ausgabe, --to nach dem letzten Ereignis rechnet mit Belastung 0 "
                        "weiter.")},
        {QStringLiteral("bests"), C::Bests, {QStringLiteral("[N]")}, {QStringLiteral("format")},
         QStringLiteral("[--format tsv|csv|json]"),
         QStringLiteral("Die Bestwerte, eine Zeile je Maß, durch Tabulatoren getrennt: Maß (hr1, hr5, hr10, hr20, "
                        "hr60: höchste mittlere Herzfrequenz über 1, 5, 10, 20, 60 Minuten, zeitgewichtet wie bei "
                        "zones und abgeschnitten; km1, km5, km10, hm: schnellste 1, 5, 10 km und 21,0975 km nach den "
                        "GPS-Werten), Wert (Schläge je Minute oder die Zeit als H:MM:SS), N und Reiter des "
                        "Ereignisses, Beginn des Abschnitts als H:MM:SS nach dem ersten Herzfrequenzwert des "
                        "Ereignisses (wie zones --from). Ohne N die Bestwerte aller Ereignisse (bei Gleichstand das "
                        "frühere Ereignis), mit N die des Ereignisses. Ein Maß, das niemand erreicht hat, fehlt.")},
        {QStringLiteral("settings"), C::Settings, {}, {QStringLiteral("format")}, QStringLiteral("[--format tsv|csv|json]"),
         QStringLiteral("Die Werte, mit denen zones, list --zones, list --load, summary und load rechnen, eine "
                        "Zeile je Wert, durch "
                        "Tabulatoren getrennt: Name (hrMax, hrRest, zoneBounds), Wert, Herkunft (Datei: die "
                        "Einstellungsdatei, Option: --hrmax, --hrrest oder --zone-bounds, Profil: die Formel des "
                        "Profils; hrRest ohne Wert, wenn keiner gesetzt ist). Ein ungültiger Wert der Datei wird "
                        "mit einer Zeile auf stderr übergangen.")},
    };
    return rows;
}

// The row of exactly this name, case included, or null when there is none; Parse turns null into
// the error for an unknown command.
const TCommandRow *FindCommand(const QString &name)
{
    for (const TCommandRow &row : Commands())
        if (row.Name == name)
            return &row;
    return nullptr;
}

// The commands whose rows name the option; none for the options that apply
// to every command.
QStringList OwnersOf(const QCommandLineOption &option)
{
    // For sport this gives tcx, fit and all, in the order of the table; for db it gives an empty
    // list, which Parse reads as "no restriction".
    QStringList owners;
    for (const TCommandRow &row : Commands())
        if (row.Options.contains(option.names().first()))
            owners << row.Name;
    return owners;
}

// Seconds of a time given as H:MM:SS (hours of any number of digits, up to
// nine); raises TUsageError naming the option otherwise.
qint64 ElapsedSeconds(const QString &text, const QString &option)
{
    // Minutes and seconds stop at 59 and need two digits, so 90 minutes have to be given as
    // 1:30:00. The limit of nine digits for the hours keeps the sum below far inside 64 bits.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,9}):([0-5][0-9]):([0-5][0-9])$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        throw TUsageError{QStringLiteral("--%1 braucht eine Zeit der Form H:MM:SS: %2").arg(option, text)};
    // "1:02:03" gives 3600 + 120 + 3 = 3723. The largest input, 999999999:59:59, gives
    // 3599999999999, which would not fit in 32 bits; hence toLongLong before the multiplication.
    return match.captured(1).toLongLong() * 3600 + match.captured(2).toLongLong() * 60 +
           match.captured(3).toLongLong();
}

// Edits from one text to the other, a swap of two neighbours counting one.
int EditDistance(const QString &a, const QString &b)
{
    const qsizetype n = a.size(), m = b.size();
    // d[i][j] is the number of edits from the first i characters of a to the first j of b. The
    // extra row and column stand for the empty beginning, from which the loops below fill the
    // rest; the answer is in the last cell.
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            // The three ways to get here: drop a character of a, insert one of b, or go on from
            // both, which is free when the characters are equal and costs one otherwise.
            int best = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                                 d[size_t(i - 1)][size_t(j - 1)] + cost});
            // Two neighbours swapped count as one edit on top of the texts before the pair. From
            // "zoens" to "zones" the cell [4][4] takes d[2][2] + 1 = 1, where replacing both
            // letters would cost 2. The bounds on i and j keep the indexes from going below zero.
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                best = std::min(best, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = best;
        }
    return d[size_t(n)][size_t(m)];
}

// "Unbekannte Option: --zone (gemeint: --zones?)": the option as it was
// typed (the parser drops its dashes and its value), and the long option
// meant: the one option that begins with it, else the one nearest a slip
// away (one edit, two for a name of five letters or more).
QString UnknownOption(const QString &name, const QStringList &arguments, const TOptions &options)
{
    // What the message shows if the loop below finds no argument that matches the name.
    QString typed = QStringLiteral("--") + name;
    // The search starts at 1 because the first argument is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // Everything after a bare "--" is an operand, even if it begins with a dash, so it can't
        // be the unknown option.
        if (arg == QLatin1String("--"))
            break;
        if (!arg.startsWith(QLatin1Char('-')) || arg.size() < 2)
            continue;
        // "--zone=5" is cut to "--zone". The dashes are then removed only for the comparison, so
        // that the message repeats the spelling typed, for example "-zone" with its single dash.
        const QString bare = arg.section(QLatin1Char('='), 0, 0);
        QString stripped = bare;
        while (stripped.startsWith(QLatin1Char('-')))
            stripped.remove(0, 1);
        if (stripped == name) {
            typed = bare;
            break;
        }
    }
    QStringList meant;
    const int slip = name.size() >= 5 ? 2 : 1;
    // Names of one or two letters get no suggestion, since one edit would turn them into too many
    // others.
    if (name.size() >= 3) {
        // "zone" begins both zones and zone-bounds, so the beginning alone decides nothing and the
        // distance has to: zones is one edit away, zone-bounds seven. With four letters the slip
        // allowed is 1, which leaves zones as the only one meant.
        for (const QCommandLineOption *option : options.All())
            if (option->names().last().startsWith(name))
                meant << option->names().last();
        // Not one that begins with it: the nearest a slip away.
        if (meant.size() != 1) {
            meant.clear();
            // One more than allowed, so that the first option within the slip counts as nearer and
            // sets the mark.
            int nearest = slip + 1;
            for (const QCommandLineOption *option : options.All()) {
                const QString known = option->names().last();
                const int distance = EditDistance(name, known);
                // An option as near as the best so far passes this test and joins the list; a
                // nearer one empties the list first. Options at the same distance therefore leave
                // several entries.
                if (distance > slip || distance > nearest)
                    continue;
                if (distance < nearest)
                    meant.clear();
                nearest = distance;
                meant << known;
            }
        }
    }
    QString message = QStringLiteral("Unbekannte Option: %1").arg(typed);
    // Only a single candidate is suggested; with none or a tie the message names just the option
    // typed.
    if (meant.size() == 1)
        message += QStringLiteral(" (gemeint: --%1?)").arg(meant.first());
    return message;
}

// A day given as YYYY-MM-DD (a date of the calendar); raises TUsageError
// naming the option otherwise.
QDate Day(const QString &text, const QString &option)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    // The pattern fixes the shape and QDate the calendar: 2023-02-29 matches the pattern but gives
    // an invalid date, as does a text of any other form.
    const QDate day = form.match(text).hasMatch() ? QDate::fromString(text, Qt::ISODate) : QDate();
    if (!day.isValid())
        throw TUsageError{QStringLiteral("--%1 braucht ein Datum der Form YYYY-MM-DD: %2").arg(option, text)};
    return day;
}

} // namespace

// One entry per command, taken from the table. Options for every command other than --db are not
// shown in these lines; the help lists them.
QString TCommandLine::UsageText()
{
    QString text = QStringLiteral("Aufruf:\n");
    for (const TCommandRow &row : Commands()) {
        QString line = QStringLiteral("  hartlyn-export [--db PFAD] ") + row.Synopsis();
        if (!row.OptionUsage.isEmpty())
            line += QLatin1Char(' ') + row.OptionUsage;
        // A line too wide goes on below, broken before an option.
        while (line.size() > HelpWidth) {
            // The search runs backwards from column 78, so the part cut off fits the width. The
            // line for zones has 92 characters; the last " [" within reach is at 68, before
            // --format, which moves to a line of its own behind 8 blanks.
            const qsizetype cut = line.lastIndexOf(QStringLiteral(" ["), HelpWidth - 1);
            // A continued line has a " [" at index 7, made of its own indent and first bracket.
            // Cutting there would give the same line again and the loop would never end, so a
            // piece that can't be broken further stays too wide. A result of -1, nothing found,
            // ends the loop here as well.
            if (cut <= 8)
                break;
            text += line.left(cut) + QLatin1Char('\n');
            line = QStringLiteral("        ") + line.mid(cut + 1);
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

// The usage, the commands and the options come from the tables; the introduction and the exit
// codes are written out here.
QString TCommandLine::HelpText()
{
    QString text = UsageText();
    text += QLatin1Char('\n') +
            Wrapped(QStringLiteral("Exportiert die Trainingsereignisse einer Datenbank pulsedb.sqlite ohne "
                                   "Programmfenster. N zählt die Ereignisse ab 1 in der Reihenfolge der Reiter des "
                                   "Programmfensters."),
                    0) +
            QStringLiteral("\nBefehle:\n");
    for (const TCommandRow &row : Commands())
        text += HelpRow(row.Synopsis(), row.Help, 16);
    text += QStringLiteral("\nOptionen:\n");
    const TOptions options;
    for (const QCommandLineOption *option : options.All())
        text += QStringLiteral("  %1\n").arg(OptionName(*option)) + Wrapped(option->description(), 6);
    // This block doesn't pass through Wrapped, so its lines have to be kept within the help's
    // width by hand, and its codes have to be kept in step with what the program returns.
    text += QStringLiteral("\n"
                           "Rückgabewert:\n"
                           "  0  fertig\n"
                           "  1  Datenbank nicht gefunden oder nicht lesbar, Ereignis gibt es nicht,\n"
                           "     Ereignis ohne Herzfrequenzwerte (zones), Zeiten vor dem 31.12.1989\n"
                           "     (fit), Datei nicht schreibbar, Leser der Ausgabe beendet (| head)\n"
                           "     (eine Zeile auf stderr; keine halb geschriebene Datei bleibt zurück)\n"
                           "  2  falsche Argumente, FIT-Datei auf ein Terminal\n"
                           "  130  abgebrochen mit Strg+C (keine halb geschriebene Datei)\n"
                           "  129, 143  ebenso durch SIGHUP, SIGTERM\n");
    return text;
}

// The arguments must begin with the program's name, which QCommandLineParser skips. Every mistake
// is raised as a TUsageError, so a caller never gets a half-filled result. The order of the checks
// decides which of several mistakes is reported: unknown options first, then the command and its
// operands, then misplaced options, then values.
TCommandLine TCommandLine::Parse(const QStringList &arguments)
{
    const TOptions o;
    QCommandLineParser parser;
    // Without this, "-zones" would be read as the short options z, o, n, e and s; this way it
    // means the same as --zones, and a misspelt one reaches UnknownOption as a whole word.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption *option : o.All())
        parser.addOption(*option);

    // parse() only reports failure, whereas process() would print its own message and end the
    // program; the wording and the exit code stay with this program.
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty())
            throw TUsageError{UnknownOption(parser.unknownOptionNames().first(), arguments, o)};
        throw TUsageError{QStringLiteral("Einer Option fehlt ihr Wert.")};
    }

    TCommandLine result;
    // Help needs no command, so it returns before the operands are looked at, with every member,
    // Command included, at its default. An unknown option has already been raised by then, and
    // --help wins over --version when both are given.
    if (parser.isSet(o.help))
        return result;
    if (parser.isSet(o.version)) {
        result.Command = TCommand::Version;
        return result;
    }

    // Options may stand before or after these; what remains is the command followed by its
    // operands.
    const QStringList operands = parser.positionalArguments();
    if (operands.isEmpty())
        throw TUsageError{QStringLiteral("Kein Befehl angegeben.")};
    const QString command = operands.first();
    const TCommandRow *row = FindCommand(command);
    if (row == nullptr)
        throw TUsageError{QStringLiteral("Unbekannter Befehl: %1").arg(command)};
    result.Command = row->Command;

    // The largest and the smallest number of operands. "bests [N]" takes 0 or 1, as an operand in
    // brackets isn't counted as required, while "tcx N DATEI" takes exactly 2.
    const int most = int(row->Operands.size());
    int expected = 0;
    for (const QString &operand : row->Operands)
        expected += operand.startsWith(QLatin1Char('[')) ? 0 : 1;
    if (operands.size() - 1 < expected)
        throw TUsageError{QStringLiteral("Zu wenige Argumente für %1.").arg(command)};
    // operands includes the command itself, so index most + 1 is the first one too many: for "tcx
    // 3 a b" that is "b".
    if (operands.size() - 1 > most)
        throw TUsageError{QStringLiteral("Zu viele Argumente für %1: %2").arg(command, operands.at(most + 1))};
    for (int i = 0; i + 1 < operands.size(); ++i) {
        // The name in the row decides where the operand goes: the event's number to Event, any
        // other to Target. The conditional yields the member itself, which is then assigned. The
        // check for too many operands keeps i inside the row.
        const QString name = row->Operands.at(i);
        (name == QLatin1String("N") || name == QLatin1String("[N]") ? result.Event : result.Target) =
            operands.at(i + 1);
    }

    // isSet is true only for options really given, so the defaults of --format, --by and --formats
    // don't count against other commands. "tcx --hr" is refused with gpx as the owner, and "list
    // --gps" with "tcx und fit".
    for (const QCommandLineOption *option : o.All()) {
        const QStringList owners = OwnersOf(*option);
        if (!owners.isEmpty() && !owners.contains(row->Name) && parser.isSet(*option))
            throw TUsageError{QStringLiteral("Die Option --%1 gilt nur für %2.")
                                  .arg(option->names().first(), owners.join(QStringLiteral(" und ")))};
    }
    result.Zones = parser.isSet(o.zones);
    // Without --format the value is the default tsv, so this runs for each command and fails only
    // on a name that was typed.
    if (!TableFormatFromName(parser.value(o.format), result.Format))
        throw TUsageError{QStringLiteral("Unbekannte Ausgabeform: %1 (möglich sind tsv, csv, json).")
                              .arg(parser.value(o.format))};
    result.Load = parser.isSet(o.load);
    if (!PeriodKindFromName(parser.value(o.by), result.By))
        throw TUsageError{QStringLiteral("Unbekannter Zeitraum: %1 (möglich sind week, month, year).")
                              .arg(parser.value(o.by))};

    // Only one of the two can be set from here on, so the order of the branches below doesn't
    // matter; with neither, UseGps is left alone.
    if (parser.isSet(o.gps) && parser.isSet(o.noGps))
        throw TUsageError{QStringLiteral("--gps und --no-gps schließen einander aus.")};
    if (parser.isSet(o.gps))
        result.UseGps = 1;
    else if (parser.isSet(o.noGps))
        result.UseGps = 0;
    result.HeartRate = parser.isSet(o.hr);

    if (parser.isSet(o.db)) {
        result.DataBase = parser.value(o.db);
        // "--db=" is an error and not the same as leaving --db out, so an empty shell variable
        // can't silently lead to the usual search and another database.
        if (result.DataBase.isEmpty())
            throw TUsageError{QStringLiteral("--db braucht einen Pfad.")};
    }

    if (result.Command == TCommand::All) {
        // All four are cleared first so that only the formats named remain; without --formats the
        // default list sets tcx, gpx and html again.
        result.Tcx = result.Gpx = result.Html = result.Fit = false;
        // Empty parts are skipped, so "tcx,,fit," means two formats, and a list of nothing but
        // commas ends in the error below.
        const QStringList formats = parser.value(o.formats).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (formats.isEmpty())
            throw TUsageError{QStringLiteral("--formats nennt kein Format.")};
        for (const QString &raw : formats) {
            // Blanks around a name and its case don't matter, and a format named twice just sets
            // the same flag again. The error message shows the text as typed.
            const QString format = raw.trimmed().toLower();
            if (format == QLatin1String("tcx"))
                result.Tcx = true;
            else if (format == QLatin1String("gpx"))
                result.Gpx = true;
            else if (format == QLatin1String("html"))
                result.Html = true;
            else if (format == QLatin1String("fit"))
                result.Fit = true;
            else
                throw TUsageError{
                    QStringLiteral("Unbekanntes Format: %1 (möglich sind tcx, gpx, html, fit).").arg(raw)};
        }
    }

    // The same rules as the settings file's; the value over the file's.
    TUserSettings check;
    // One `check` object takes the values in this fixed order, however they were ordered in the
    // call. It is dropped at the end of Parse.
    for (const QCommandLineOption *option : {&o.hrMax, &o.hrRest, &o.zoneBounds, &o.sport}) {
        if (!parser.isSet(*option))
            continue;
        const QString name = option->names().first();
        // An empty reason means the value was accepted; any other text is the message for the
        // user.
        const QString reason = check.TakeOption(name, parser.value(*option));
        if (!reason.isEmpty())
            throw TUsageError{reason};
        // The value is kept as text under the option's name, so the checked options still have to
        // be applied to the settings by whoever uses the result.
        result.SettingOptions.append({name, parser.value(*option)});
    }

    // The two readings of --from and --to part here. The ownership check has let them through for
    // zones and load only, so in the other branch they can be set for zones alone.
    if (result.Command == TCommand::Load) {
        if (parser.isSet(o.from))
            result.FromDay = Day(parser.value(o.from), QStringLiteral("from"));
        if (parser.isSet(o.to))
            result.ToDay = Day(parser.value(o.to), QStringLiteral("to"));
        // An invalid QDate stands for a limit not given, and the order is tested only when both
        // are there. The same day twice is allowed, since both ends are included.
        if (result.FromDay.isValid() && result.ToDay.isValid() && result.FromDay > result.ToDay)
            throw TUsageError{
                QStringLiteral("--from %1 liegt nach --to %2.").arg(parser.value(o.from), parser.value(o.to))};
    } else {
        if (parser.isSet(o.from))
            result.From = ElapsedSeconds(parser.value(o.from), QStringLiteral("from"));
        if (parser.isSet(o.to))
            result.To = ElapsedSeconds(parser.value(o.to), QStringLiteral("to"));
        // The first two conditions ask whether a limit was given, not whether it differs from
        // zero: "--from 0:00:00" is a limit like any other. Equal times are allowed here too.
        if (result.From && result.To && *result.From > *result.To)
            throw TUsageError{QStringLiteral("--from %1 liegt nach --to %2.")
                                  .arg(dt::ClockDuration(*result.From), dt::ClockDuration(*result.To))};
    }

    // Event is empty for commands without a number and for bests without N, and both skip the
    // test. The text itself is kept; it is converted only to see that it is a whole number within
    // the range of int. Whether the database has such an event isn't known here.
    if (!result.Event.isEmpty()) {
        bool ok = false;
        result.Event.toInt(&ok);
        if (!ok)
            throw TUsageError{QStringLiteral("Die Ereignisnummer ist keine Zahl: %1").arg(result.Event)};
    }
    return result;
}
