// Running another program: started with posix_spawn and an argument vector
// (never through a shell, so no argument is ever interpreted), standard input
// from /dev/null, standard output and standard error both into one given
// descriptor.  One Process object owns one child until it has been waited for.
#pragma once

#include "rare/String.h"

#include <initializer_list>
#include <string>
#include <sys/types.h>
#include <vector>

namespace rare {

class CancelFlag;

// How a child ended.
struct ExitStatus
{
    enum class Kind {
        NotRun,   // never started, or waiting failed
        Exited,   // ended by itself; `code` is its exit status
        Signaled, // terminated by a signal; `code` is the signal number
    };
    Kind kind = Kind::NotRun;
    int code = -1;

    bool Exited() const { return kind == Kind::Exited; }
    bool ExitedWith(int status) const { return kind == Kind::Exited && code == status; }
    bool Signaled() const { return kind == Kind::Signaled; }
};

// How a bounded wait for a child ended (Process::Await).
enum class WaitEnd {
    Ended,    // the child has ended (or none is owned): Wait reaps it at once
    Stopped,  // one of the flags waited on was requested; the child still runs
    TimedOut, // the time given passed; the child still runs
};

struct ProcessOptions
{
    // Receives standard output and standard error; -1 sends both to
    // /dev/null.  The descriptor stays open (and owned by the caller).
    int outputFd = -1;
    // "NAME=value" entries given to the child on top of this process's
    // environment (an entry replaces a variable of the same name).
    std::vector<std::string> environment;
    // The child leads a process group of its own, so that killing it kills
    // whatever it started too (a script's children); it then no longer gets
    // the terminal's signals of this process's group.
    bool ownProcessGroup = false;
};

class Process
{
public:
    Process() = default;
    Process(Process &&other) noexcept;
    Process &operator=(Process &&other) noexcept;
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;
    // A child not yet waited for is killed (SIGKILL, with its process group
    // when it leads one) and reaped, so that no process outlives its owner
    // unnoticed and no zombie is left.
    ~Process();

    // Starts `program` (a path; use FindProgram for a bare name) with
    // `arguments` as argv[1...] and the program path as argv[0].  Answers
    // false, with a warning, when the program cannot be started (missing, not
    // executable, out of resources) or when this object already owns a child.
    bool Start(const String &program, const std::vector<String> &arguments,
               const ProcessOptions &options = {});
    // Waits for the child to end (waitpid, retried on EINTR) and releases it.
    // NotRun when no child is owned.
    ExitStatus Wait();
    // The same, but a request on `cancel` (before or during the wait) kills
    // the child as the destructor does and the wait goes on until it has
    // ended: the answer is then how it died.  The caller tells a cancelled
    // run by the flag.
    ExitStatus Wait(const CancelFlag &cancel);
    // Waits until the child has ended, one of `stops` (null entries are
    // skipped) is requested, or `milliseconds` have passed (-1: no limit),
    // whichever comes first; a flag requested before the call stops it at
    // once.  Neither kills nor reaps the child: Wait does the reaping, after
    // Kill for a child that is no longer wanted.
    WaitEnd Await(std::initializer_list<const CancelFlag *> stops, int milliseconds = -1) const;
    // SIGKILL to the child, and to its group when it leads one.  Only the
    // owner reaps, after this: the pid cannot have been given to another
    // process yet.
    void Kill() const;

    bool IsRunning() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool leadsGroup_ = false;
};

// Start, then Wait.
ExitStatus RunProcess(const String &program, const std::vector<String> &arguments,
                      const ProcessOptions &options = {});

// The absolute path of an executable program.  A name with a separator is
// taken as a path (made absolute); a bare name is looked up in the folders of
// PATH in order (the system's default search path when PATH is unset), where
// empty and relative entries are skipped so that a program planted in the
// current folder is never found.  Empty when no executable regular file is
// found.
String FindProgram(const String &name);

} // namespace rare
