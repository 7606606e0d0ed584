#include "src/TerminationWatch.h"

#include "rare/Report.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace lmx {

namespace {

constexpr int Watched[] = {SIGTERM, SIGINT, SIGHUP};

bool IsIgnored(int signal)
{
    struct sigaction current;
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

TerminationWatch::TerminationWatch()
{
    sigemptyset(&signals_);
    for (const int signal : Watched)
        if (!IsIgnored(signal))
            sigaddset(&signals_, signal);
    // Blocked first, so that none can end the process between the two.
    if (::pthread_sigmask(SIG_BLOCK, &signals_, nullptr) != 0) {
        LMX_WARNING("cannot block the termination signals");
        return;
    }
    signalFd_.Reset(::signalfd(-1, &signals_, SFD_CLOEXEC | SFD_NONBLOCK));
    running_ = signalFd_ && rare::StartThread(thread_, [this] { return Receive(); }) &&
               rare::ResumeThread(thread_);
    if (!running_) {
        // Unwatched, a blocked signal would never end the process.
        LMX_WARNING("cannot watch the termination signals: %s", std::strerror(errno));
        ::pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
    }
}

TerminationWatch::~TerminationWatch()
{
    if (!running_)
        return;
    quit_.Request();
    rare::WaitThread(thread_);
}

void TerminationWatch::Watch(std::shared_ptr<rare::CancelFlag> request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (Caught() != 0)
        request->Request();
    watched_.push_back(std::move(request));
}

int TerminationWatch::Receive()
{
    pollfd waits[2] = {{signalFd_.Get(), POLLIN, 0}, {quit_.Fd(), POLLIN, 0}};
    while (!quit_.IsRequested()) {
        // Without the flag's descriptor the quit request is looked at often.
        if (::poll(waits, 2, quit_.Fd() >= 0 ? -1 : 50) <= 0)
            continue;
        signalfd_siginfo info;
        while (::read(signalFd_.Get(), &info, sizeof info) == sizeof info)
            Requested(static_cast<int>(info.ssi_signo));
    }
    return 0;
}

void TerminationWatch::Requested(int signal)
{
    int none = 0;
    // The first signal counts; the ones after it find the run stopping.
    if (!caught_.compare_exchange_strong(none, signal, std::memory_order_acq_rel))
        return;
    stop_.Request();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto &request : watched_)
        request->Request();
}

} // namespace lmx
