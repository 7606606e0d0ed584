// A request to stop long work early, made once from any thread and seen by
// the threads doing the work.
#pragma once

#include "rare/UniqueFd.h"

#include <atomic>

namespace rare {

// Work that runs in stretches tests IsRequested between them; work that
// blocks in the system (waiting for a child process) waits on Fd() beside
// what it waits for, so it wakes at once.  A request cannot be taken back.
// Every operation may be called from any thread at any time.
class CancelFlag
{
public:
    CancelFlag();
    CancelFlag(const CancelFlag &) = delete;
    CancelFlag &operator=(const CancelFlag &) = delete;

    // Asks the work to stop.  Repeated requests are one.
    void Request();
    bool IsRequested() const { return requested_.load(std::memory_order_acquire); }

    // Readable from the first Request on; -1 when the system gave no
    // descriptor (a waiter then looks at IsRequested every few milliseconds).
    int Fd() const { return event_.Get(); }

private:
    std::atomic<bool> requested_{false};
    UniqueFd event_;
};

} // namespace rare
