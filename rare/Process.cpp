#include "rare/Process.h"

#include <utility>

namespace rare {

// Placeholder bodies: the implementation follows.
Process::Process(Process &&other) noexcept
    : pid_(std::exchange(other.pid_, -1))
{}
Process &Process::operator=(Process &&other) noexcept
{
    if (this != &other)
        pid_ = std::exchange(other.pid_, -1);
    return *this;
}
Process::~Process() = default;
bool Process::Start(const String &, const std::vector<String> &, const ProcessOptions &)
{
    return false;
}
ExitStatus Process::Wait()
{
    return {};
}
ExitStatus RunProcess(const String &, const std::vector<String> &, const ProcessOptions &)
{
    return {};
}
String FindProgram(const String &)
{
    return {};
}

} // namespace rare
