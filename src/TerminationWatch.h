// SIGTERM, SIGINT and SIGHUP in the headless modes.  Left to their default,
// they end the process where it stands, while diff (in a process group of
// its own, which the terminal's signals do not reach) runs on.  Here they
// stop the run instead: the comparison is cancelled, which kills diff's
// group, a report being made is dropped (the old one stays), and the mode
// ends with 128 + the signal's number.
#pragma once

#include "rare/CancelFlag.h"
#include "rare/Thread.h"
#include "rare/UniqueFd.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <signal.h>
#include <vector>

namespace lmx {

class TerminationWatch
{
public:
    // Blocks the three signals in the calling thread, and so in every thread
    // it starts afterwards (make the watch before any other thread), and
    // starts the thread that receives them (a signalfd: nothing runs in a
    // signal handler).  A signal ignored when the program started (nohup,
    // a background job of a shell) stays ignored.
    TerminationWatch();
    TerminationWatch(const TerminationWatch &) = delete;
    TerminationWatch &operator=(const TerminationWatch &) = delete;
    // Ends the watching thread.  The signals stay blocked: one that comes
    // now is left for the process's end.
    ~TerminationWatch();

    // Makes `request` too when a signal comes (at once when one came
    // already): the cancel request of a comparison.  Any thread.
    void Watch(std::shared_ptr<rare::CancelFlag> request);
    // Made when a signal comes, for the work that looks at it itself (the
    // folder comparator, the report writer).
    const rare::CancelFlag &Stop() const { return stop_; }
    // The first signal received, or 0.
    int Caught() const { return caught_.load(std::memory_order_acquire); }
    // What the mode exits with once a signal came: 128 + its number.
    int ExitStatus() const { return 128 + Caught(); }

private:
    int Receive();
    void Requested(int signal);

    sigset_t signals_;
    rare::UniqueFd signalFd_;
    rare::CancelFlag quit_; // ends the thread
    rare::CancelFlag stop_;
    std::atomic<int> caught_{0};
    std::mutex mutex_; // guards watched_
    std::vector<std::shared_ptr<rare::CancelFlag>> watched_;
    rare::ThreadHandle thread_;
    bool running_ = false;
};

} // namespace lmx
