#pragma once

#include "db/read_cancel.h"

// Computes the training overview off the window's thread: its own thread,
// its own connection to the database (as hartlyn-export reads it), results
// handed back by queued signals. A computation stops when cancelled, through
// the read-cancel flag of its thread, which the window's own reads and
// Escape key never touch.

#include "export/training_summary.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

using TSummaryPtr = std::shared_ptr<const TTrainingSummary>;

class TOverviewWorker : public QObject
{
    Q_OBJECT
public:
    // Runs on the worker's thread: reads the events and their heart-rate
    // samples of the database and emits Finished or Failed for the job.
    void Compute(quint64 job, const QString &dataBase);
    // Any thread: stops the job (and every earlier one) as soon as its
    // read looks at the flag; a job not started yet doesn't start reading.
    void Cancel(quint64 job);

signals:
    // How far the job got, 0 to 1.
    void Progress(quint64 job, double fraction);
    void Finished(quint64 job, TSummaryPtr summary);
    // The German message; cancelled when the job was stopped.
    void Failed(quint64 job, const QString &message, bool cancelled);

private:
    ReadCancel::TJobStop FStop;
};
