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

void TDataBaseOpener::Open(quint64 job, const QString &dataBase, bool atStart)
{
    // A session of its own: the same path opened again is read afresh.
    const TDbSession session(dataBase);
    Run(job, session, [&] {
        if (!QFileInfo(dataBase).isFile())
            throw EHartlynError(DatabaseNotFoundMessage(dataBase));
        auto opened = std::make_shared<TOpenedDataBase>();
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
        emit Opened(job, std::move(opened));
    });
}
