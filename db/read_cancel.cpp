#include "db/read_cancel.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<bool> Stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

ReadCancel::TPoll Poll = nullptr;
bool Polling = false;
std::chrono::steady_clock::time_point LastPoll;

} // namespace

namespace ReadCancel {

void Request() { Stop.store(true, std::memory_order_relaxed); }

bool Requested() { return Stop.load(std::memory_order_relaxed); }

void Reset() { Stop.store(false, std::memory_order_relaxed); }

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

} // namespace ReadCancel
