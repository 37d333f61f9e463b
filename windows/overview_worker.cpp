#include "windows/overview_worker.h"

#include "db/errors.h"
#include "db/read_cancel.h"
#include "db/sqlite_db.h"
#include "db/event_catalog.h"

#include <exception>

void TOverviewWorker::Cancel(quint64 job)
{
    FStop.Cancel(job);
}

void TOverviewWorker::Compute(quint64 job, const QString &dataBase)
{
    const ReadCancel::TThreadFlag flag(FStop.Begin(job));
    try {
        if (ReadCancel::Requested())
            throw EHartlynError(ReadCancel::Message());
        TSummaryPtr summary = ReadingDatabase(dataBase, [&] {
            // A connection of the job's own, on this thread; the events and
            // their samples from one state of the file.
            const TDbSession session(dataBase);
            const TReadSnapshot snapshot(session);
            const TEventCatalog events(session);
            return std::make_shared<const TTrainingSummary>(
                session, events, [this, job](double fraction) { emit Progress(job, fraction); });
        });
        emit Finished(job, std::move(summary));
    } catch (const EHartlynError &e) {
        emit Failed(job, e.Message(), ReadCancel::Requested());
    } catch (const std::exception &e) {
        emit Failed(job, QString::fromUtf8(e.what()), false);
    }
}
