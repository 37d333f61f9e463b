#include "windows/overview_worker.h"

#include "db/cl_fbData.h"
#include "db/event_catalog.h"
#include "db/sqlite_db.h"

void TOverviewWorker::Compute(quint64 job, const QString &dataBase, const TUserSettings &settings)
{
    // A connection of the job's own, on this thread.
    const TDbSession session(dataBase);
    FJobs.Run(job, session, [&] {
        TSummaryPtr summary = ReadingDatabase(dataBase, [&] {
            // The events and their samples from one state of the file.
            const TReadSnapshot snapshot(session);
            const TEventCatalog events(session);
            TfbData zones;
            zones.SetDataBase(session);
            ZonesInForce(zones, settings);
            return std::make_shared<const TTrainingSummary>(
                session, events, [this, job](double fraction) { emit Progress(job, fraction); }, &zones, true);
        });
        emit Finished(job, std::move(summary));
    }, [&](const QString &message, bool cancelled) { emit Failed(job, message, cancelled); });
}
