#include "rare/CancelFlag.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace rare {

CancelFlag::CancelFlag()
    : event_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

void CancelFlag::Request()
{
    if (requested_.exchange(true, std::memory_order_acq_rel))
        return;
    if (event_) {
        // Never read back: the counter stays non-zero, so the descriptor
        // stays readable for every later wait.
        const std::uint64_t one = 1;
        while (::write(event_.Get(), &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
}

} // namespace rare
