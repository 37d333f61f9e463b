#pragma once

// Cancelling a long read of the database. The exporter's Ctrl+C sets a
// flag, the window's workers one of their thread's own; SQLite's progress
// and busy handlers look at it while a statement runs or waits and
// interrupt the statement. Qt Core only.

#include <QString>
#include <QtGlobal>
#include <atomic>

namespace ReadCancel {

// Asks the read under way to stop. Safe to call from a signal handler.
void Request();
// Whether a stop was asked for since the last Reset (of this thread's own
// flag while it has one).
bool Requested();
// Clears the flag.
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

// "Lesen der Datenbank abgebrochen."
QString Message();

} // namespace ReadCancel
