// The memory of this process as the kernel counts it.
#pragma once

namespace bench {

// The peak resident size in bytes (VmHWM), or -1.
long long PeakResident();
// The resident size now in bytes (VmRSS), or -1.
long long CurrentResident();

} // namespace bench
