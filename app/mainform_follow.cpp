// Following the database shown while the window is open: the companion app
// appends a training, or a new copy of the file is put over the old one. A
// watcher on the file and its WAL file (and on its folder, for a file put
// in the name's place) has the checker look on its thread, at most once a
// second and never while the window reads. New events get their tabs at the
// end, and the event shown stays as it is, zoom and all; a file changed
// otherwise is read afresh with the event of the same start selected; a
// file that can't be read leaves the window as it was and the status line
// says why.

#include "app/mainform.h"

#include "ui/handler_runner.h"
#include "ui/scope_exit.h"
#include "ui/tab_strip.h"
#include "db/event_catalog.h"
#include "db/time_in_zone.h"
#include "windows/overview.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>

namespace {

// A look at most this often.
constexpr int CheckIntervalMs = 1000;

qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Whether the first rows of `grown` are those of `shown`, field by field.
bool StartsWith(const TRecordTable &grown, const TRecordTable &shown)
{
    if (!grown.Active() || !shown.Active() || grown.RecordCount() < shown.RecordCount() ||
        grown.FieldDefs.Count() != shown.FieldDefs.Count())
        return false;
    for (int c = 0; c < shown.FieldDefs.Count(); ++c) {
        if (grown.FieldDefs[c].Name != shown.FieldDefs[c].Name ||
            grown.FieldDefs[c].DataType != shown.FieldDefs[c].DataType)
            return false;
        const bool text = shown.FieldDefs[c].DataType == TFieldType::String;
        for (int row = 0; row < shown.RecordCount(); ++row) {
            if (text) {
                if (grown.StringAt(c, row) != shown.StringAt(c, row))
                    return false;
                continue;
            }
            const double x = grown.FloatAt(c, row), y = shown.FloatAt(c, row);
            if (!(x == y || (std::isnan(x) && std::isnan(y))))
                return false;
        }
    }
    return true;
}

bool SameZones(TfbData a, TfbData b)
{
    for (int zone = 0; zone < PulsZoneCount; ++zone) {
        const TbMinMax x = a.GetPulsZoneRange(zone), y = b.GetPulsZoneRange(zone);
        if (x.min != y.min || x.max != y.max)
            return false;
    }
    return true;
}

} // namespace

void TMainForm::SetupFollowing()
{
    FWatcher = new QFileSystemWatcher(this);
    const auto changed = [this] { WatchFiles(); ScheduleCheck(); };
    connect(FWatcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, changed);
    FCheckTimer = new QTimer(this);
    FCheckTimer->setSingleShot(true);
    connect(FCheckTimer, &QTimer::timeout, this, [this] { THandlerRunner::Run([this] { StartCheck(); }); });

    FChecker.OnResult(&TDataBaseChecker::Checked, this, [this](const TDataBaseCheckPtr &check) { Checked(check); });
    FChecker.OnResult(&TDataBaseChecker::Failed, this,
                      [this](const QString &message, bool cancelled) { CheckFailed(message, cancelled); });
}

void TMainForm::ShowFollowStatus(const QString &text)
{
    // What an action put there stays until the next action.
    if (StatusLine->text() != FFollowStatus)
        FFollowStatus.clear();
    if (text.isEmpty() && FFollowStatus.isEmpty())
        return;
    FFollowStatus = text;
    ShowStatus(text);
}

void TMainForm::FollowDataBase(const TOpenedDataBase &opened)
{
    FFollowing = true;
    FShownFile = opened.File;
    FShownProfile = opened.Profile;
    // A look of the previous file never shows.
    FChecker.Drop();
    FCheckRunning = false;
    ShowFollowStatus(QString());
    const QStringList watched = FWatcher->files() + FWatcher->directories();
    if (!watched.isEmpty())
        FWatcher->removePaths(watched);
    WatchFiles();
    // A commit between the read and the watch shows at the first look.
    ScheduleCheck();
}

void TMainForm::WatchFiles()
{
    if (!FFollowing)
        return;
    // A watch on a removed or renamed file ends: armed again on the file
    // now there. The folder tells when one appears.
    const QFileInfo file(DBName);
    const QString path = file.absoluteFilePath();
    QStringList paths;
    for (const QString &name : {path, path + QStringLiteral("-wal"), file.absolutePath()})
        if (QFileInfo::exists(name) && !FWatcher->files().contains(name) && !FWatcher->directories().contains(name))
            paths << name;
    if (!paths.isEmpty())
        FWatcher->addPaths(paths);
}

void TMainForm::ScheduleCheck()
{
    if (!FFollowing || FCheckTimer->isActive())
        return;
    const qint64 since = FLastCheckMs < 0 ? CheckIntervalMs : NowMs() - FLastCheckMs;
    FCheckTimer->start(int(qBound(qint64(0), qint64(CheckIntervalMs) - since, qint64(CheckIntervalMs))));
}

void TMainForm::StartCheck()
{
    if (!FFollowing)
        return;
    // Never beside a read of the window's: the look follows it.
    if (Loading() || FCheckRunning) {
        FCheckWanted = true;
        return;
    }
    FCheckWanted = false;
    FCheckRunning = true;
    FLastCheckMs = NowMs();
    FChecker.Start([name = DBName, generation = FDbGeneration, shown = FShownFile](TDataBaseChecker &checker,
                                                                                      quint64 job) {
        checker.Check(job, name, generation, shown);
    });
}

void TMainForm::FollowReadEnded()
{
    if (FCheckWanted && !FCheckRunning && !Loading())
        ScheduleCheck();
}

void TMainForm::Checked(const TDataBaseCheckPtr &check)
{
    FCheckRunning = false;
    TScopeExit ended([this] {
        if (FCheckWanted)
            ScheduleCheck();
        emit DataBaseChecked();
    });
    if (check->Unsettled) {
        // Looked at again in a moment, whether or not the watcher sees more.
        FCheckWanted = true;
        return;
    }
    ShowFollowStatus(QString());
    if (check->Read)
        ShowChange(*check->Read);
}

void TMainForm::CheckFailed(const QString &message, bool cancelled)
{
    FCheckRunning = false;
    TScopeExit ended([this] {
        if (FCheckWanted)
            ScheduleCheck();
        emit DataBaseChecked();
    });
    // The window stays as it was; the next change is looked at again.
    if (!cancelled)
        ShowFollowStatus(message);
}

void TMainForm::ShowChange(TOpenedDataBase &read)
{
    const bool sameProfile = read.File.SameFile(FShownFile) && read.Profile == FShownProfile && FProfile &&
                             SameZones(read.Zones, *FProfile);
    // The same file with the same profile and the events shown, maybe more:
    // new tabs at the end, the event shown as it is.
    if (sameProfile && read.EventsError.isEmpty() && StartsWith(read.Events, ADS1) && ADS1.RecordCount() > 0) {
        FShownFile = read.File;
        if (read.Events.RecordCount() > ADS1.RecordCount()) {
            AppendEvents(read.Events);
            if (Overview != nullptr)
                Overview->DataBaseChanged();
        }
        return;
    }
    if (sameProfile && ADS1.RecordCount() == 0 && read.Events.RecordCount() == 0)
        return;
    // Anything else is read afresh; the event of the same start stays
    // selected.
    double keepStart = qQNaN();
    if (ADS1.Active() && ADS1.RecordCount() > 0)
        keepStart = ADS1.FloatAt(ADS1.FieldIndex(QStringLiteral("utcDateBegin")), ADS1.RecNo());
    ShowDataBase(read, true, keepStart);
    if (Overview != nullptr)
        Overview->DataBaseChanged();
}

void TMainForm::AppendEvents(TRecordTable &events)
{
    const int shown = ADS1.RecordCount();
    const int row = ADS1.RecNo();
    const QSignalBlocker blockTabs(TabControl1);
    TScopeExit resetTag([this] { ADS1.Tag = 0; });
    auto afterScroll = std::move(ADS1.AfterScroll);
    ADS1 = std::move(events);
    ADS1.AfterScroll = std::move(afterScroll);
    // The row shown stays current; nothing loads again.
    ADS1.Tag = 1;
    ADS1.MoveTo(row);
    for (int i = shown; i < ADS1.RecordCount(); ++i)
        TabControl1->AppendTab(EventCaption(ADS1, i));
}
