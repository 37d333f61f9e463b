#pragma once

// The window's reads of its database off the window's thread, each worker on
// a thread of its own with a connection of its own: opening a database (the
// profile and the events) and loading the selected event's samples.

#include "db/cl_fbData.h"
#include "db/cl_gpstrack.h"
#include "db/read_worker.h"
#include "db/record_table.h"
#include "db/time_window.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TReadWorker : public QObject
{
    Q_OBJECT
public:
    // Any thread: stops the job and every earlier one.
    void Cancel(quint64 job) { FJobs.Cancel(job); }

signals:
    // The German message; cancelled when the job was stopped.
    void Failed(quint64 job, const QString &message, bool cancelled);

protected:
    // The worker's thread: runs the job's read through session; an error
    // it raises becomes Failed.
    void Run(quint64 job, const TDbSession &session, const std::function<void()> &read)
    {
        FJobs.Run(job, session, read, [&](const QString &message, bool cancelled) { emit Failed(job, message, cancelled); });
    }

private:
    TReadJobs FJobs;
};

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

class TEventLoader : public TReadWorker
{
    Q_OBJECT
public:
    // Reads the samples of the window from the database and emits Finished
    // or Failed for the job. Loads of the same opening of the database (the
    // same generation) share one connection.
    void Load(quint64 job, const QString &dataBase, quint64 generation, TTimeWindow window);

signals:
    void Finished(quint64 job, TEventSamplesPtr samples);

private:
    TDbSession FShown;
    quint64 FGeneration = 0;
};

// What the window shows of a database before its first event: the profile
// line, the profile's zones (read) and the events.
struct TOpenedDataBase
{
    QString Profile;
    TfbData Zones;
    TRecordTable Events;
    // At the start only: why the events couldn't be read; the profile shows.
    QString EventsError;
    // The file as it was when the read began.
    TFileStamp File;
};
using TOpenedDataBasePtr = std::shared_ptr<TOpenedDataBase>;

// What one look at the database shown found: nothing new, a file not yet
// ready to be read (a copy being written), or what the window shows of the
// file as it is now.
struct TDataBaseCheck
{
    TOpenedDataBasePtr Read;
    bool Unsettled = false;
};
using TDataBaseCheckPtr = std::shared_ptr<TDataBaseCheck>;

class TDataBaseChecker : public TReadWorker
{
    Q_OBJECT
public:
    // Looks whether the database changed since the last look, by PRAGMA
    // data_version on the checker's connection (a file changed in place or
    // put in the name's place opens a new one), and reads what the window
    // shows of it when it did. Another file than shown (by identity) is read
    // only once it is whole and unchanged since the look before. Emits
    // Checked or Failed for the job.
    void Check(quint64 job, const QString &dataBase, quint64 generation, TFileStamp shown);

signals:
    void Checked(quint64 job, TDataBaseCheckPtr check);

private:
    TDbSession FSession;
    quint64 FGeneration = 0;
    TDatabaseStamp FStamp;
    TFileStamp FPrevious;
};

class TDataBaseOpener : public TReadWorker
{
    Q_OBJECT
public:
    // Reads what the window shows of the file, from one state of it, and
    // emits Opened or Failed for the job, with the error the window shows.
    // Opened with another database (not at the start), the sample tables
    // must be there too, and any failure keeps the window as it was.
    void Open(quint64 job, const QString &dataBase, bool atStart);

signals:
    void Opened(quint64 job, TOpenedDataBasePtr opened);
};
