#include "bench/corpus/Memory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

namespace {

// The value of `field` ("VmHWM:") in /proc/self/status, in bytes, or -1.
long long StatusBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    const std::string name(field);
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) == 0)
            return std::atoll(line.c_str() + name.size()) * 1024;
    }
    return -1;
}

} // namespace

long long PeakResident()
{
    return StatusBytes("VmHWM:");
}

long long CurrentResident()
{
    return StatusBytes("VmRSS:");
}

} // namespace bench
