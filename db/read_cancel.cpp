#include "db/read_cancel.h"

#include <atomic>

namespace {

std::atomic<bool> Stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

// A thread that reads on its own (a worker of the window) has its own flag:
// Reset on another thread doesn't touch its read, and its cancel stops no
// other thread's.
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

} // namespace ReadCancel
