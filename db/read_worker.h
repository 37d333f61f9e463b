#pragma once

// The numbered jobs of a worker that reads a database on a thread of its
// own, its results handed back by queued signals. A job stops when
// cancelled (a later request, Escape): sqlite3_interrupt on the job's
// connection stops the statement under way, the read-cancel flag of the
// worker's thread any that follows.

#include "db/read_cancel.h"
#include "db/sqlite_db.h"

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

class TReadJobs
{
public:
    // Any thread: stops the job and every earlier one: the statement it
    // runs is interrupted, and a job not started yet doesn't start reading.
    void Cancel(quint64 job);

    // The worker's thread: runs the job's read through session, the
    // connection Cancel interrupts. An error it raises goes to failed with
    // its German message and whether the job was stopped.
    void Run(quint64 job, const TDbSession &session, const std::function<void()> &read,
             const std::function<void(const QString &message, bool cancelled)> &failed);

private:
    // The flag of the job under way, set for a cancel of it or a later job;
    // a job not above FCancelledUpTo doesn't start.
    std::atomic<bool> FStop{false};
    std::atomic<quint64> FCancelledUpTo{0};
    // Replaced on the worker's thread, read by Cancel on another.
    std::mutex FSessionLock;
    TDbSession FSession;
};
