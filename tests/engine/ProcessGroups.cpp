/*
 * Counts the live processes of a process group from /proc, and polls that count until it reaches
 * zero or a grace period runs out.
 */
#include "tests/engine/ProcessGroups.h"

#include <dirent.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace lmx::test {

// Answers -1 when /proc cannot be opened. Zombies and dead processes are left out, as they have
// ended and merely wait to be reaped.
int LiveProcessesInGroup(pid_t group)
{
    int live = 0;
    DIR *proc = opendir("/proc");
    if (!proc)
        return -1;
    while (const dirent *entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        std::ifstream in(std::string("/proc/") + entry->d_name + "/stat");
        std::stringstream text;
        text << in.rdbuf();
        // "pid (name) state ppid pgrp ...": the name may hold anything, so
        // the fields are read after its last parenthesis.
        const std::string stat = text.str();
        const std::size_t close = stat.rfind(')');
        // A process may end between the listing and the read; its text is then empty and it is
        // skipped.
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        char state = 0;
        long parent = 0;
        long processGroup = 0;
        if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z' &&
            state != 'X')
            ++live;
    }
    closedir(proc);
    return live;
}

bool GroupEnds(pid_t group, int graceMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    // A count of -1 keeps the loop going, so an unreadable /proc ends in false. The group is
    // counted before the clock is checked, so even a grace of 0 looks once.
    while (LiveProcessesInGroup(group) != 0) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace lmx::test
