#pragma once

// Computes the training overview off the window's thread: its own thread,
// a connection of each job's own to the database (as hartlyn-export reads
// it), results handed back by queued signals.

#include "db/read_worker.h"
#include "export/training_summary.h"
#include "export/user_settings.h"

#include <QObject>
#include <QString>
#include <memory>

using TSummaryPtr = std::shared_ptr<const TTrainingSummary>;

class TOverviewWorker : public QObject
{
    Q_OBJECT
public:
    // Runs on the worker's thread: reads the events and their heart-rate
    // samples of the database and emits Finished or Failed for the job;
    // the time in zone in the zones in force by the settings.
    void Compute(quint64 job, const QString &dataBase, const TUserSettings &settings);
    // Any thread: stops the job and every earlier one.
    void Cancel(quint64 job) { FJobs.Cancel(job); }

signals:
    // How far the job got, 0 to 1.
    void Progress(quint64 job, double fraction);
    void Finished(quint64 job, TSummaryPtr summary);
    // The German message; cancelled when the job was stopped.
    void Failed(quint64 job, const QString &message, bool cancelled);

private:
    TReadJobs FJobs;
};
