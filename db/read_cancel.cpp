#include "db/read_cancel.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<bool> Stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

// A thread that reads on its own (the overview's worker) has its own flag:
// the window's Escape and Reset on the main thread don't touch its read,
// and its cancel doesn't stop the window's.
thread_local std::atomic<bool> *OwnStop = nullptr;

// The poll belongs to the thread that set it: another thread's read never
// runs it.
thread_local ReadCancel::TPoll Poll = nullptr;
thread_local bool Polling = false;
thread_local std::chrono::steady_clock::time_point LastPoll;

std::atomic<bool> &Flag() { return OwnStop != nullptr ? *OwnStop : Stop; }

} // namespace

namespace ReadCancel {

void Request() { Stop.store(true, std::memory_order_relaxed); }

bool Requested() { return Flag().load(std::memory_order_relaxed); }

void Reset() { Flag().store(false, std::memory_order_relaxed); }

TThreadFlag::TThreadFlag(std::atomic<bool> &flag) : FPrevious(OwnStop) { OwnStop = &flag; }

TThreadFlag::~TThreadFlag() { OwnStop = FPrevious; }

void SetPoll(TPoll poll)
{
    Poll = poll;
    LastPoll = std::chrono::steady_clock::now();
}

bool Check()
{
    // The poll may let the window paint, which must not poll again.
    if (Poll != nullptr && !Polling) {
        const auto now = std::chrono::steady_clock::now();
        if (now - LastPoll >= std::chrono::milliseconds(50)) {
            LastPoll = now;
            Polling = true;
            Poll();
            Polling = false;
        }
    }
    return Requested();
}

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
