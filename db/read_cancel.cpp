#include "db/read_cancel.h"

#include <atomic>

namespace {

std::atomic<bool> Stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

// A thread that reads on its own (the overview's worker) has its own flag:
// the window's Escape and Reset on the main thread don't touch its read,
// and its cancel doesn't stop the window's.
thread_local std::atomic<bool> *OwnStop = nullptr;

std::atomic<bool> &Flag() { return OwnStop != nullptr ? *OwnStop : Stop; }

} // namespace

namespace ReadCancel {

void Request() { Stop.store(true, std::memory_order_relaxed); }

bool Requested() { return Flag().load(std::memory_order_relaxed); }

void Reset() { Flag().store(false, std::memory_order_relaxed); }

TThreadFlag::TThreadFlag(std::atomic<bool> &flag) : FPrevious(OwnStop) { OwnStop = &flag; }

TThreadFlag::~TThreadFlag() { OwnStop = FPrevious; }

QString Message() { return QStringLiteral("Lesen der Datenbank abgebrochen."); }

void TJobStop::Cancel(quint64 job)
{
    quint64 seen = FCancelledUpTo.load();
    while (seen < job && !FCancelledUpTo.compare_exchange_weak(seen, job)) {
    }
    FStop.store(true);
}

std::atomic<bool> &TJobStop::Begin(quint64 job)
{
    FStop.store(false);
    if (job <= FCancelledUpTo.load())
        FStop.store(true);
    return FStop;
}

} // namespace ReadCancel
