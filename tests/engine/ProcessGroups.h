// Looking at the processes of a process group, for tests that kill one.
#pragma once

#include <sys/types.h>

namespace lmx::test {

// How many processes of process group `group` are alive (zombies, which
// only wait to be reaped by whoever adopted them, do not count).
int LiveProcessesInGroup(pid_t group);

// Whether group `group` has no live process left, looking again for up to
// `graceMs` (a killed process takes a moment to go).
bool GroupEnds(pid_t group, int graceMs = 1000);

} // namespace lmx::test
