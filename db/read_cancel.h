#pragma once

// Cancelling a long read of the database. The window's Escape key or the
// exporter's Ctrl+C sets a flag; SQLite's progress handler looks at it while
// a statement runs and interrupts the statement. Qt Core only.

#include <QString>
#include <QtGlobal>
#include <atomic>

namespace ReadCancel {

// Asks the read under way to stop. Safe to call from a signal handler.
void Request();
// Whether a stop was asked for since the last Reset (of this thread's own
// flag while it has one).
bool Requested();
// Clears the flag; the window does so before each read it starts.
void Reset();

// While it lives, the reads of this thread look at `flag` instead of the
// program's flag: another thread stops them by setting it.
class TThreadFlag
{
public:
    explicit TThreadFlag(std::atomic<bool> &flag);
    ~TThreadFlag();
    TThreadFlag(const TThreadFlag &) = delete;
    TThreadFlag &operator=(const TThreadFlag &) = delete;

private:
    std::atomic<bool> *FPrevious;
};

// The stop of a worker's numbered jobs (numbers rising): Cancel stops a job
// and every earlier one, also one not started yet.
class TJobStop
{
public:
    // Any thread.
    void Cancel(quint64 job);
    // The worker's thread, as a job starts: the flag for its TThreadFlag,
    // cleared first and set again when the job was cancelled meanwhile, so
    // that a cancel between the two is never lost.
    std::atomic<bool> &Begin(quint64 job);

private:
    std::atomic<bool> FStop{false};
    std::atomic<quint64> FCancelledUpTo{0};
};

// A function called now and then (at most every 50 ms) while a statement
// runs or waits for a lock, so that a window can see its Escape key; none
// by default. Set it only for the time of a read; it runs only for reads on
// the thread that set it.
using TPoll = void (*)();
void SetPoll(TPoll poll);

// For the SQLite layer: runs the poll when it is due and tells whether the
// read is to stop.
bool Check();

// "Lesen der Datenbank abgebrochen."
QString Message();

} // namespace ReadCancel
