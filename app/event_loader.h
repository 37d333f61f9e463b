#pragma once

#include "db/read_cancel.h"

// Loads the samples of the selected event off the window's thread: its own
// thread and its own connection to the window's database, both sample tables
// from one read transaction, the result handed back by queued signals into
// fresh record tables. A load stops when cancelled (a click on another event,
// Escape): sqlite3_interrupt on the loader's connection stops the statement
// under way, the read-cancel flag of the loader's thread any that follows.

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/record_table.h"
#include "db/time_window.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <mutex>
#include <memory>

// What one load read: the heart-rate and GPS samples with their readers'
// figures; the heart-rate reader knows the zones of the profile.
struct TEventSamples
{
    TRecordTable HeartRate;
    TRecordTable Gps;
    TfbData Pulse;
    TGpsTrackData Track;
};
using TEventSamplesPtr = std::shared_ptr<TEventSamples>;

class TEventLoader : public QObject
{
    Q_OBJECT
public:
    // Runs on the loader's thread: reads the samples of the window from the
    // database and emits Finished or Failed for the job. Loads of the same
    // opening of the database (the same generation) share one connection.
    void Load(quint64 job, const QString &dataBase, quint64 generation, TTimeWindow window);
    // Any thread: stops the job and every earlier one: the statement it
    // runs is interrupted (sqlite3_interrupt on the loader's connection),
    // and a job not started yet doesn't start reading.
    void Cancel(quint64 job);

signals:
    void Finished(quint64 job, TEventSamplesPtr samples);
    // The German message; cancelled when the job was stopped.
    void Failed(quint64 job, const QString &message, bool cancelled);

private:
    ReadCancel::TJobStop FStop;
    // Replaced on the loader's thread, read by Cancel on the window's.
    std::mutex FSessionLock;
    TDbSession FSession;
    quint64 FGeneration = 0;
};
