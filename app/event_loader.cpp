#include "app/event_loader.h"

#include "db/errors.h"
#include "db/read_cancel.h"
#include "db/sqlite_db.h"

#include <exception>
#include <mutex>

void TEventLoader::Cancel(quint64 job)
{
    FStop.Cancel(job);
    // The statement under way stops at once; the flag stops those after it.
    TDbSession session;
    {
        const std::lock_guard<std::mutex> lock(FSessionLock);
        session = FSession;
    }
    session.Interrupt();
}

void TEventLoader::Load(quint64 job, const QString &dataBase, quint64 generation, TTimeWindow window)
{
    const ReadCancel::TThreadFlag flag(FStop.Begin(job));
    try {
        if (ReadCancel::Requested())
            throw EHartlynError(ReadCancel::Message());
        // Another database shown in the window: a connection of its own.
        if (generation != FGeneration || FSession.FileName() != dataBase) {
            const std::lock_guard<std::mutex> lock(FSessionLock);
            FSession = TDbSession(dataBase);
            FGeneration = generation;
        }
        auto samples = std::make_shared<TEventSamples>();
        ReadingDatabase(dataBase, [&] {
            // Heart-rate and GPS samples from one state of the file, also
            // while the companion app writes to it.
            const TReadSnapshot snapshot(FSession);
            samples->Pulse.SetDataBase(FSession);
            samples->Pulse.SetDataSet(samples->HeartRate, window.utc_von, window.utc_bis);
            // The profile's zones, for the curve's colours: read as drawing
            // the first sample reads them.
            if (samples->HeartRate.RecordCount() > 0)
                samples->Pulse.GetPulsZone(0);
            TGpsTrack track;
            track.SetDataBase(FSession);
            track.SetDataSet(samples->Gps, window.utc_von, window.utc_bis);
            samples->Track = track.Data();
        });
        emit Finished(job, std::move(samples));
    } catch (const EHartlynError &e) {
        emit Failed(job, e.Message(), ReadCancel::Requested());
    } catch (const std::exception &e) {
        emit Failed(job, QString::fromUtf8(e.what()), false);
    }
}
