// hartlyn-export: the exports of the main window for scripts and for many
// events at once, without a window.

#include "cli/command_line.h"
#include "db/db_search.h"
#include "db/screen_locale.h"
#include "db/event_catalog.h"
#include "export/event_export.h"
#include "export/file_name.h"
#include "export/line_list.h"
#include "export/training_load.h"
#include "export/training_summary.h"
#include "export/user_settings.h"
#include "cli/progress_bar.h"
#include "db/sample_counter.h"
#include "db/errors.h"
#include "db/cl_fbData.h"
#include "db/sqlite_db.h"
#include "db/event_span.h"
#include "db/time_in_zone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <csignal>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace {

// Ends the program with a code and a one-line message on stderr.
struct TExit
{
    int Code;
    QString Message;
};

void Print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void Error(const QString &message)
{
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // No control character of a name or a text reaches the terminal.
    Print(stderr, EscapedControls(line) + QLatin1Char('\n'));
}

QString Native(const QString &path) { return QDir::toNativeSeparators(path); }

// Ctrl+C: the read under way stops (SQLite's progress handler looks at the
// flag), as does a write (the file it was to replace stays), and the program
// ends with code 130 and writes no further file. A second Ctrl+C ends it at
// once. SIGTERM and SIGHUP (kill, a closed terminal) stop it the same way,
// with the shell's codes for them (143, 129).
volatile std::sig_atomic_t StopSignal = SIGINT;

int CancelledCode() { return 128 + int(StopSignal); }

extern "C" void OnInterrupt(int signal)
{
    StopSignal = signal;
    ReadCancel::Request();
}

// Without SA_RESTART: a wait in open() or write() for a pipe's reader ends
// with EINTR, so that the writer sees the flag. A reader that went away
// (| head) is a failed write with its message, not a silent death.
void CatchInterrupt()
{
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action = {};
    action.sa_handler = &OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    // A signal the caller ignores stays ignored (nohup, a job in the
    // background of a script).
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before = {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

void StopWhenCancelled()
{
    if (ReadCancel::Requested())
        throw TExit{CancelledCode(), ReadCancel::Message()};
}

// The run's one state of the database: every read of a command goes through
// it, so that a command's output comes from one state of the file or the
// run fails.
TOneStateRead *RunRead = nullptr;

// Runs a step that reads the database; its errors become exit code 1, a
// cancelled read code 130.
template <class F>
auto Reading(const QString &dataBase, F &&step)
{
    StopWhenCancelled();
    try {
        auto result = RunRead ? RunRead->Read(std::forward<F>(step)) : ReadingDatabase(dataBase, std::forward<F>(step));
        StopWhenCancelled();
        return result;
    } catch (const EHartlynError &e) {
        StopWhenCancelled();
        throw TExit{1, e.Message()};
    }
}

// Runs a step that writes a file; its message names the file. A write that
// Ctrl+C stopped ends with code 130.
void Writing(const std::function<void()> &step)
{
    StopWhenCancelled();
    try {
        step();
    } catch (const EHartlynError &e) {
        throw TExit{ReadCancel::Requested() ? CancelledCode() : 1, e.Message()};
    }
}

QString LocateDataBase(const TCommandLine &cmd)
{
    if (!cmd.DataBase.isEmpty()) {
        if (!QFileInfo(cmd.DataBase).isFile())
            throw TExit{1, DatabaseNotFoundMessage(cmd.DataBase)};
        return cmd.DataBase;
    }
    const QString programDir = QCoreApplication::applicationDirPath();
    const TDatabaseLocation found = FindDatabase(QString(), programDir);
    if (!found.Exists && found.Named)
        throw TExit{1, DatabaseNotFoundMessage(found.Path)};
    if (!found.Exists) {
        QStringList places;
        for (const QString &path : DatabaseCandidates(QString(), programDir))
            places << Native(path);
        throw TExit{1, QStringLiteral("Datenbank nicht gefunden: %1").arg(places.join(QStringLiteral(" oder ")))};
    }
    return found.Path;
}

int EventIndex(const TCommandLine &cmd, const TEventCatalog &events)
{
    const int n = cmd.Event.toInt();
    if (events.Count() == 0)
        throw TExit{1, QStringLiteral("Ereignis %1 gibt es nicht (die Datenbank enthält keine Ereignisse).").arg(n)};
    if (n < 1 || n > events.Count())
        throw TExit{1, QStringLiteral("Ereignis %1 gibt es nicht (1 bis %2).").arg(n).arg(events.Count())};
    return n - 1;
}

// "Ereignis 3 (13.06.2016 09:05:09)"
QString EventLabel(const TEventCatalog &events, int event) { return ::EventLabel(event, events.Caption(event)); }

// "<label>: keine Herzfrequenzwerte." as `all` notes it.
QString NoHeartRate(const TEventCatalog &events, int event)
{
    return EventLabel(events, event) + QStringLiteral(": ") + MissingSamplesText(TSamples::HeartRate) +
           QLatin1Char('.');
}

// The settings file with the options laid over it.
TUserSettings SettingsInForce(const TCommandLine &cmd)
{
    TUserSettings settings = TUserSettings::Read();
    for (const auto &[option, text] : cmd.SettingOptions)
        settings.TakeOption(option, text);
    return settings;
}

// The zones in force of the database, set on zones (call inside Reading: it
// may read the profile); the file's values ignored are reported on stderr,
// an option's value that doesn't fit the maximum ends the run (exit 2).
TZonesInForce SetZonesInForce(const TCommandLine &cmd, const TDbSession &dataBase, TfbData &zones)
{
    zones.SetDataBase(dataBase);
    const TUserSettings settings = SettingsInForce(cmd);
    TZonesInForce force = ZonesInForce(zones, settings);
    if (!force.OptionError.isEmpty())
        throw TExit{2, force.OptionError};
    // The sport is the export's business, not the zones'.
    const QStringList others = settings.GroupWarnings(QLatin1StringView("export"));
    for (const QString &warning : force.Warnings)
        if (!others.contains(warning))
            Error(warning);
    return force;
}

void List(const TCommandLine &cmd, const TDbSession &dataBase, const TEventCatalog &events, bool withZones,
          bool withLoad, TTableFormat format)
{
    // The load comes from the time in zone of --zones' walk.
    const bool timed = withZones || withLoad;
    std::vector<TTimeWindow> windows;
    windows.reserve(size_t(events.Count()));
    for (int i = 0; i < events.Count(); ++i)
        windows.push_back(events.Window(i));
    TSampleCounter hr(windows), gps(windows);
    std::vector<TTimeInZone> times;
    Reading(dataBase.FileName(), [&] {
        TSQLiteDatabase db(dataBase);
        if (timed) {
            TfbData zones;
            SetZonesInForce(cmd, dataBase, zones);
            hr.CountHeartRateZones(db, zones.TableName(), zones, times);
        } else {
            hr.CountTable(db, QStringLiteral("fbData"));
        }
        gps.CountTable(db, QStringLiteral("gpstrack"));
        return 0;
    });
    QStringList keys{QStringLiteral("n"),        QStringLiteral("start"),      QStringLiteral("duration"),
                     QStringLiteral("distance"), QStringLiteral("calories"),   QStringLiteral("hr_samples"),
                     QStringLiteral("gps_samples")};
    if (withZones)
        for (int zone = 0; zone < PulsZoneCount; ++zone)
            keys << QStringLiteral("zone%1_seconds").arg(zone);
    if (withLoad)
        keys << QStringLiteral("load");
    TTableWriter out(format, keys);
    for (int i = 0; i < events.Count(); ++i) {
        TTableRow row{TTableCell::Of(qint64(i + 1)),
                      TTableCell::Time(events.Caption(i), events.StartIso(i)),
                      TTableCell::Seconds(events.DurationSeconds(i)),
                      TTableCell::Of(events.Distance(i), 1),
                      TTableCell::Of(events.Calories(i), 1),
                      TTableCell::Of(qint64(hr.Counts()[size_t(i)])),
                      TTableCell::Of(qint64(gps.Counts()[size_t(i)]))};
        if (withZones)
            for (const qint64 seconds : times[size_t(i)].Seconds)
                row.push_back(TTableCell::Of(seconds));
        if (withLoad)
            row.push_back(TTableCell::Parsed(LoadText(EventLoad(times[size_t(i)].Seconds))));
        out.Add(row);
    }
    Print(stdout, out.Text());
}

// The training summary of all events in the zones in force.
std::unique_ptr<TTrainingSummary> SummaryInForce(const TCommandLine &cmd, const TDbSession &dataBase,
                                                 const TEventCatalog &events)
{
    return Reading(dataBase.FileName(), [&] {
        TfbData zones;
        SetZonesInForce(cmd, dataBase, zones);
        return std::make_unique<TTrainingSummary>(dataBase, events, std::function<void(double)>(), &zones);
    });
}

// One line per period with events: the fourteen fields.
void Summary(const TCommandLine &cmd, const TDbSession &dataBase, const TEventCatalog &events, TPeriodKind kind,
             TTableFormat format)
{
    const auto summary = SummaryInForce(cmd, dataBase, events);
    TTableWriter out(format, TPeriodFigures::SummaryKeys());
    for (const TPeriodFigures &period : summary->Periods(kind))
        out.Add(period.Row());
    Print(stdout, out.Text());
}

// One line per measure reached: of all events, or of event N alone.
void Bests(const TCommandLine &cmd, const TDbSession &dataBase, const TEventCatalog &events)
{
    const int event = cmd.Event.isEmpty() ? -1 : EventIndex(cmd, events);
    const auto summary =
        Reading(dataBase.FileName(), [&] { return std::make_unique<TTrainingSummary>(dataBase, events, nullptr, nullptr, true); });
    const TRecords &records = summary->Records();
    TTableWriter out(cmd.Format, TRecords::Keys());
    for (int m = 0; m < RecordMeasureCount; ++m) {
        const TRecord &r = event < 0 ? records.AllTime()[size_t(m)] : records.Event(event)[size_t(m)];
        if (r.Reached)
            out.Add(records.Row(m, r, events));
    }
    Print(stdout, out.Text());
}

// One line per calendar day from the first event's day (or --from) to the
// last event's day (or --to): date, load, fitness, fatigue, form, events.
void Load(const TCommandLine &cmd, const TDbSession &dataBase, const TEventCatalog &events)
{
    // summary's pass, in the zones in force.
    const auto summary = SummaryInForce(cmd, dataBase, events);
    const TTrainingLoad load(*summary);
    TTableWriter out(cmd.Format, {QStringLiteral("date"), QStringLiteral("load"), QStringLiteral("fitness"),
                                  QStringLiteral("fatigue"), QStringLiteral("form"), QStringLiteral("events")});
    // Written as it goes: a --to far ahead gives many lines.
    qsizetype pending = 0;
    const auto flush = [&] {
        StopWhenCancelled();
        Print(stdout, out.TakeText());
        pending = 0;
    };
    load.ForEachDay(cmd.ToDay, [&](const TLoadDay &day) {
        // A reader gone (| head) reads no more; OutputWritten says so.
        if ((cmd.FromDay.isValid() && day.Date < cmd.FromDay) || std::ferror(stdout))
            return;
        TTableRow row;
        for (const QString &field : day.Fields())
            row.push_back(TTableCell::Parsed(field));
        out.Add(row);
        if (++pending > 1000)
            flush();
    });
    flush();
    Print(stdout, out.EndText());
}

// One line per zone: number, name, bounds, seconds, share; of the whole
// event, or of its samples from --from to --to after the first.
void Zones(const TCommandLine &cmd, const TDbSession &dataBase, const TEventCatalog &events, int event)
{
    TfbData zones;
    const TTimeInZone inZone = Reading(dataBase.FileName(), [&] {
        SetZonesInForce(cmd, dataBase, zones);
        TRecordTable samples;
        TfbData reader;
        reader.SetDataBase(dataBase);
        const TTimeWindow window = events.Window(event);
        reader.SetDataSet(samples, window.utc_von, window.utc_bis);
        if (samples.RecordCount() == 0)
            throw TExit{1, NoHeartRate(events, event)};
        const TTimeOrder order(samples);
        return SpanFigures(order, TTimeOrder(), ElapsedSpan(order, cmd.From, cmd.To), &zones).Zones;
    });
    TTableWriter out(cmd.Format, {QStringLiteral("zone"), QStringLiteral("name"), QStringLiteral("lower_bpm"),
                                  QStringLiteral("upper_bpm"), QStringLiteral("seconds"), QStringLiteral("share")});
    for (int zone = 0; zone < PulsZoneCount; ++zone) {
        const TbMinMax range = zones.GetPulsZoneRange(zone);
        // The share as `zones` always wrote it, "12.5".
        out.Add({TTableCell::Of(qint64(zone)), TTableCell::Of(TfbData::GetPulsZonenInfo(zone)),
                 TTableCell::Of(qint64(range.min)), TTableCell::Of(qint64(range.max)),
                 TTableCell::Of(inZone.Seconds[size_t(zone)]),
                 TTableCell::Of(double(inZone.ShareTenths(zone)) / 10.0, 1)});
    }
    Print(stdout, out.Text());
}

// One "key\tvalue\tsource" line per value in force.
void Settings(const TCommandLine &cmd, const TDbSession &dataBase)
{
    const TZonesInForce force = Reading(dataBase.FileName(), [&] {
        TfbData zones;
        return SetZonesInForce(cmd, dataBase, zones);
    });
    TTableWriter out(cmd.Format, {QStringLiteral("key"), QStringLiteral("value"), QStringLiteral("source")});
    for (const QString &line : force.Lines()) {
        TTableRow row;
        for (const QString &field : line.split(QLatin1Char('\t')))
            row.push_back(TTableCell::Parsed(field));
        out.Add(row);
    }
    Print(stdout, out.Text());
}

// "<label>: keine GPS-Werte, keine GPX-Datei und keine Kartenseite."
QString NotWrittenNote(const QString &label, TSamples samples, const QStringList &files)
{
    return label + QStringLiteral(": ") + MissingSamplesText(samples) + QStringLiteral(", ") +
           files.join(QStringLiteral(" und ")) + QLatin1Char('.');
}

// The format a single-event command writes.
const TExportFormat &CommandFormat(TCommandLine::TCommand command)
{
    const char *name = command == TCommandLine::TCommand::Tcx   ? "tcx"
                       : command == TCommandLine::TCommand::Gpx ? "gpx"
                       : command == TCommandLine::TCommand::Fit ? "fit"
                                                                : "html";
    return *FindExportFormat(name);
}

// Whether `all` writes the format (--formats).
bool Wanted(const TCommandLine &cmd, const TExportFormat &format)
{
    const QLatin1StringView name(format.Name);
    return name == QLatin1StringView("tcx")   ? cmd.Tcx
           : name == QLatin1StringView("gpx") ? cmd.Gpx
           : name == QLatin1StringView("fit") ? cmd.Fit
                                              : cmd.Html;
}

// The exit code: 1 when a file was refused for another user's link.
int All(const TCommandLine &cmd, const TDbSession &dataBase, const TEventCatalog &events, TSport sport)
{
    const QDir dir(cmd.Target);
    const QFileInfo target(cmd.Target);
    if (target.exists() && !target.isDir())
        throw TExit{1, QStringLiteral("%1 ist eine Datei, kein Ordner.").arg(Native(cmd.Target))};
    // A folder that isn't there yet is made, with its parents (mkdir -p).
    if (!target.isDir() && !QDir().mkpath(cmd.Target))
        throw TExit{1, QStringLiteral("Ordner kann nicht angelegt werden: %1").arg(Native(cmd.Target))};

    QHash<QString, int> taken;
    int written = 0;
    bool refused = false;
    TProgressBar progress(events.Count());
    progress.Show(0);
    const auto note = [&](const QString &text) {
        progress.Break();
        Error(text);
    };
    for (int i = 0; i < events.Count(); ++i) {
        const QString base = ProposedFileName(events.Caption(i));
        const int seen = ++taken[base];
        const QString name = seen == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(seen);
        const QString label = EventLabel(events, i);

        // The heart rates only for a TCX or FIT file, the GPS samples for
        // every format (the TCX file's check-box rule looks at the track).
        // A file replaced meanwhile ends the run before this event's files.
        auto event = Reading(dataBase.FileName(), [&] {
            return std::make_unique<TEventExport>(dataBase, events, i, cmd.Tcx || cmd.Fit,
                                                  cmd.Tcx || cmd.Gpx || cmd.Html || cmd.Fit);
        });
        // One note per kind of samples missing, naming every file not
        // written for it.
        std::map<TSamples, QStringList> notWritten;
        for (const TExportFormat &format : ExportFormats()) {
            if (!Wanted(cmd, format))
                continue;
            if (!CanExport(format, event->Counts())) {
                notWritten[format.Needs] << QString::fromLatin1(format.NotWritten);
                continue;
            }
            const QString file = dir.filePath(name + QLatin1Char('.') + QLatin1StringView(format.Name));
            // A link someone else put into a shared folder by the name of
            // this file: that file is not written, the others are.
            try {
                RefuseForeignLink(file);
            } catch (const EHartlynError &e) {
                note(e.Message());
                refused = true;
                continue;
            }
            Writing([&] { event->Write(format, file, -1, false, sport); });
            ++written;
            progress.Break();
            Print(stdout, SavedText(file) + QLatin1Char('\n'));
        }
        for (const auto &[samples, files] : notWritten)
            note(NotWrittenNote(label, samples, files));
        progress.Show(i + 1);
    }
    progress.Break();
    StopWhenCancelled();
    Print(stdout, written == 1 ? QStringLiteral("1 Datei geschrieben.\n")
                               : QStringLiteral("%1 Dateien geschrieben.\n").arg(written));
    return refused ? 1 : 0;
}

// The sport of the TCX and FIT files: --sport, else the setting, whose
// wrong value is said and passed over.
TSport ExportSport(const TCommandLine &cmd)
{
    const TUserSettings settings = SettingsInForce(cmd);
    const TSetting<TSport> &sport = settings.Export.Sport;
    // With --sport the file's value is no matter.
    if (sport.Source != TSettingSource::Option)
        for (const QString &warning : settings.GroupWarnings(QLatin1StringView("export")))
            Error(warning);
    return sport.Value.value_or(TSport::Other);
}

// Whether the file named is a terminal: "-" standard output, or a path to
// a terminal's device.
bool IsTerminal(const QString &target)
{
    if (target == QLatin1String("-"))
        return ::isatty(STDOUT_FILENO) == 1;
    struct stat st;
    const QByteArray path = QFile::encodeName(target);
    if (::stat(path.constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal;
}

// The text the run printed on standard output has all gone out; a reader
// that went away fails the run with one line.
int OutputWritten(int code)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return code;
    // The failed write may lie back: a pipe's failure is its reader gone.
    const int error = errno;
    struct stat st;
    const bool pipe = error == EPIPE || (::fstat(STDOUT_FILENO, &st) == 0 && S_ISFIFO(st.st_mode));
    Error(QStringLiteral("Datei kann nicht geschrieben werden: Standardausgabe (%1)")
              .arg(pipe ? QStringLiteral("der Empfänger liest nicht mehr") : QString::fromLocal8Bit(std::strerror(error))));
    return code == 0 ? 1 : code;
}

int RunCommand(const QStringList &arguments)
{
    TCommandLine cmd;
    try {
        cmd = TCommandLine::Parse(arguments);
    } catch (const TUsageError &e) {
        Error(e.Message);
        Print(stderr, TCommandLine::UsageText() + QStringLiteral("Hilfe: hartlyn-export --help\n"));
        return 2;
    }
    if (cmd.Command == TCommandLine::TCommand::Help) {
        Print(stdout, TCommandLine::HelpText());
        return 0;
    }
    if (cmd.Command == TCommandLine::TCommand::Version) {
        Print(stdout, QStringLiteral("hartlyn-export %1\n").arg(QStringLiteral(HARTLYN_VERSION)));
        return 0;
    }

    // Binary data would only garble a terminal (as gzip refuses it too).
    if (cmd.Command == TCommandLine::TCommand::Fit && IsTerminal(cmd.Target)) {
        Error(QStringLiteral("Eine FIT-Datei wird nicht auf ein Terminal geschrieben; die Ausgabe bitte in eine Datei "
                             "oder eine Pipe umleiten."));
        return 2;
    }

    int code = 0;
    try {
        // The run's session: every read goes through its one connection.
        TDbSession dataBase(LocateDataBase(cmd));
        // One event's samples: a table without an index on its timestamps
        // is read once as it is (a second window would pay for learning
        // where its rows lie).
        if (cmd.Command != TCommandLine::TCommand::List && cmd.Command != TCommandLine::TCommand::Summary &&
            cmd.Command != TCommandLine::TCommand::Load && cmd.Command != TCommandLine::TCommand::All &&
            cmd.Command != TCommandLine::TCommand::Settings && cmd.Command != TCommandLine::TCommand::Bests)
            dataBase.ReadOneWindowEach();
        // What a command reads comes from one state of the file, also while
        // the companion app writes to it, or the run fails (`all` too: its
        // files never come from two databases).
        TOneStateRead oneState(dataBase);
        struct TRunRead
        {
            explicit TRunRead(TOneStateRead &read) { RunRead = &read; }
            ~TRunRead() { RunRead = nullptr; }
        } runRead(oneState);
        // The values in force need the profile only, not the events.
        if (cmd.Command == TCommandLine::TCommand::Settings) {
            Settings(cmd, dataBase);
            return 0;
        }
        const auto events = Reading(dataBase.FileName(), [&] { return std::make_unique<TEventCatalog>(dataBase); });
        switch (cmd.Command) {
        case TCommandLine::TCommand::List:
            List(cmd, dataBase, *events, cmd.Zones, cmd.Load, cmd.Format);
            break;
        case TCommandLine::TCommand::Summary:
            Summary(cmd, dataBase, *events, cmd.By, cmd.Format);
            break;
        case TCommandLine::TCommand::Bests:
            Bests(cmd, dataBase, *events);
            break;
        case TCommandLine::TCommand::Load:
            Load(cmd, dataBase, *events);
            break;
        case TCommandLine::TCommand::Zones:
            Zones(cmd, dataBase, *events, EventIndex(cmd, *events));
            break;
        case TCommandLine::TCommand::All:
            code = All(cmd, dataBase, *events, ExportSport(cmd));
            break;
        default: {
            const int event = EventIndex(cmd, *events);
            // Only the samples the file holds: a GPX file the heart rates
            // only with --hr, the map page none; a TCX or FIT file the GPS
            // samples unless --no-gps (the check-box rule looks at the track).
            const bool trackpoints =
                cmd.Command == TCommandLine::TCommand::Tcx || cmd.Command == TCommandLine::TCommand::Fit;
            const bool gpx = cmd.Command == TCommandLine::TCommand::Gpx;
            const bool loadHr = trackpoints || (gpx && cmd.HeartRate);
            const bool loadGps = !trackpoints || cmd.UseGps != 0;
            auto loaded = Reading(dataBase.FileName(), [&] {
                return std::make_unique<TEventExport>(dataBase, *events, event, loadHr, loadGps);
            });
            Reading(dataBase.FileName(), [&] {
                oneState.End();
                return 0;
            });
            // The window's enabling rule: no file without the samples the
            // format needs.
            const TExportFormat &format = CommandFormat(cmd.Command);
            if (!CanExport(format, loaded->Counts()))
                throw TExit{1, NotWrittenNote(EventLabel(*events, event), format.Needs,
                                              {QString::fromLatin1(format.NotWritten)})};
            // Ctrl+C after the file took its name comes too late to stop it.
            const TSport sport = gpx || cmd.Command == TCommandLine::TCommand::Html ? TSport::Other : ExportSport(cmd);
            Writing([&] { loaded->Write(format, cmd.Target, cmd.UseGps, cmd.HeartRate, sport); });
            break;
        }
        }
    } catch (const TExit &e) {
        Error(e.Message);
        return e.Code;
    }
    return code;
}

int Run(const QStringList &arguments) { return OutputWritten(RunCommand(arguments)); }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hartlyn-export"));
    CatchInterrupt();
    // Captions and proposed file names as the window shows them.
    SetupLocale();
    return Run(QCoreApplication::arguments());
}
