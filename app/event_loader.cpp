#include "app/event_loader.h"

#include "db/cl_config.h"
#include "db/cl_trainingevent.h"
#include "db/db_search.h"

#include <QFileInfo>

void TEventLoader::Load(quint64 job, const QString &dataBase, quint64 generation, TTimeWindow window)
{
    // Another database shown in the window: a connection of its own.
    if (generation != FGeneration || FShown.FileName() != dataBase) {
        FShown = TDbSession(dataBase);
        FGeneration = generation;
    }
    Run(job, FShown, [&] {
        auto samples = std::make_shared<TEventSamples>();
        ReadingDatabase(dataBase, [&] {
            // Heart-rate and GPS samples from one state of the file, also
            // while the companion app writes to it.
            const TReadSnapshot snapshot(FShown);
            samples->Pulse.SetDataBase(FShown);
            samples->Pulse.SetDataSet(samples->HeartRate, window.utc_von, window.utc_bis);
            // The profile's zones, for the curve's colours: read as drawing
            // the first sample reads them.
            if (samples->HeartRate.RecordCount() > 0)
                samples->Pulse.GetPulsZone(0);
            TGpsTrack track;
            track.SetDataBase(FShown);
            track.SetDataSet(samples->Gps, window.utc_von, window.utc_bis);
            samples->Track = track.Data();
        });
        emit Finished(job, std::move(samples));
    });
}

namespace {

// What the window shows of the file, read from one state of it. Not at the
// start, the sample tables must be there too.
TOpenedDataBasePtr ReadShown(const TDbSession &session, const QString &dataBase, bool atStart)
{
    if (!QFileInfo(dataBase).isFile())
        throw EHartlynError(DatabaseNotFoundMessage(dataBase));
    auto opened = std::make_shared<TOpenedDataBase>();
    opened->File = FileStampOf(dataBase);
    const TReadSnapshot snapshot(session);
    ReadingDatabase(dataBase, [&] {
        TConfig config;
        config.SetDataBase(session);
        opened->Profile = config.GetCaptionText();
        opened->Zones.SetDataBase(session);
        opened->Zones.GetPulsZoneRange(0);
    });
    try {
        ReadingDatabase(dataBase, [&] {
            TTrainingevent events;
            events.SetDataBase(session);
            events.SetDataSet(opened->Events);
            if (atStart)
                return;
            // The start finds missing sample tables when the first
            // event loads; another database has them before it shows.
            TSQLiteDatabase db(session);
            for (const QString &table : {TfbData().TableName(), TGpsTrack().TableName()})
                TSQLiteRows(db, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" LIMIT 0")).Step();
        });
    } catch (const EHartlynError &e) {
        if (!atStart || ReadCancel::Requested())
            throw;
        opened->EventsError = e.Message();
    }
    return opened;
}

} // namespace

void TDataBaseOpener::Open(quint64 job, const QString &dataBase, bool atStart)
{
    // A session of its own: the same path opened again is read afresh.
    const TDbSession session(dataBase);
    Run(job, session, [&] { emit Opened(job, ReadShown(session, dataBase, atStart)); });
}

void TDataBaseChecker::Check(quint64 job, const QString &dataBase, quint64 generation, TFileStamp shown)
{
    if (generation != FGeneration || FSession.FileName() != dataBase) {
        FSession = TDbSession(dataBase);
        FGeneration = generation;
        FStamp = TDatabaseStamp();
        FPrevious = TFileStamp();
    }
    Run(job, FSession, [&] {
        auto check = std::make_shared<TDataBaseCheck>();
        const TFileStamp file = FileStampOf(dataBase);
        const bool still = file == FPrevious;
        FPrevious = file;
        if (!file.Exists())
            throw EHartlynError(DatabaseNotFoundMessage(dataBase));
        // A copy being written, or another file just put in the name's
        // place: read once it is whole and has stood still for a look.
        if (!FileLooksWhole(dataBase) || (!file.SameFile(shown) && !still)) {
            check->Unsettled = true;
            emit Checked(job, std::move(check));
            return;
        }
        const TDatabaseStamp now = ReadingDatabase(dataBase, [&] { return DatabaseStamp(FSession); });
        if (now == FStamp) {
            emit Checked(job, std::move(check));
            return;
        }
        check->Read = ReadShown(FSession, dataBase, false);
        // Written over while it was read, other than by a writer's commit,
        // which the read's snapshot keeps out: looked at again.
        if (!(FileStampOf(dataBase) == file) && (!file.SameFile(shown) || !FileLooksWhole(dataBase))) {
            check->Read.reset();
            check->Unsettled = true;
        } else {
            FStamp = now;
        }
        emit Checked(job, std::move(check));
    });
}
