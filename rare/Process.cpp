/*
 * Starts child programs with posix_spawn, waits for them and turns their end into an ExitStatus.
 * Start resolves the program, builds the argument and environment arrays and spawns; Await watches
 * for the end, a stop request or a deadline but leaves the child unreaped; Wait reaps it and frees
 * the object for another Start. A pid_ above 0 means that a child is still owned, and it is
 * cleared once the child is reaped or moved away, so that a number the system may reuse is not
 * signalled.
 */
#include "rare/Process.h"

#include "rare/CancelFlag.h"
#include "rare/FileSystem.h"
#include "rare/Report.h"
#include "rare/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char **environ;

namespace rare {

namespace {

bool IsExecutableFile(const String &path)
{
    // AT_EACCESS asks with the effective user and group ids, which decide whether an exec is
    // allowed; the default would ask with the real ones.
    return FileExists(path) && ::faccessat(AT_FDCWD, path.ToUtf8().c_str(), X_OK, AT_EACCESS) == 0;
}

std::string DefaultSearchPath()
{
    const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
    if (size == 0)
        return "/bin:/usr/bin";
    std::string path(size, '\0');
    ::confstr(_CS_PATH, path.data(), size);
    // confstr counts the terminating null: "/bin:/usr/bin" is reported as 14 and kept as 13
    // characters.
    path.resize(size - 1);
    return path;
}

// This process's environment with `overrides` ("NAME=value") put in place.
std::vector<std::string> MergedEnvironment(const std::vector<std::string> &overrides)
{
    // Names compare whole, up to the first '=': an override "PATH=/x" drops the inherited
    // "PATH=/bin" but leaves "PATH2=/y" alone.
    auto nameOf = [](const std::string &entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> merged;
    for (char **entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string &o : overrides)
            replaced = replaced || nameOf(o) == nameOf(text);
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), overrides.begin(), overrides.end());
    return merged;
}

std::vector<char *> PointersTo(std::vector<std::string> &texts)
{
    // The pointers lead into the strings themselves, so `texts` must neither grow nor be destroyed
    // while they are in use. The closing null marks the end of the array for the spawn.
    std::vector<char *> pointers;
    for (std::string &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The spawn attributes and file actions of one start, released on every path.
class SpawnSetup
{
public:
    SpawnSetup()
    {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    // The members may own memory, which a copy would release a second time.
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;
    ~SpawnSetup()
    {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }

    // Output and error to `outputFd` (-1: /dev/null), input from /dev/null,
    // nothing else inherited; signals as a fresh program expects them (no
    // mask, no ignored signal taken over from this process); with
    // `ownGroup` a new process group led by the child.
    int Prepare(int outputFd, bool ownGroup)
    {
        // These calls return their error number instead of setting errno. The first failure stays
        // in rc and skips the calls after it.
        int rc = 0;
        if (outputFd >= 0) {
            rc = rc ? rc : ::posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
            rc = rc ? rc : ::posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
        } else {
            rc = rc ? rc
                    : ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                                         O_WRONLY, 0);
            rc = rc ? rc
                    : ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        }
        rc = rc ? rc
                : ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY,
                                                     0);
        // File actions run in the child in the order added. This one must stay last, because it
        // closes outputFd along with everything else from 3 up.
        rc = rc ? rc : ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        rc = rc ? rc : ::posix_spawnattr_setsigmask(&attributes, &none);
        rc = rc ? rc : ::posix_spawnattr_setsigdefault(&attributes, &all);
        // An attribute counts only when its flag is set; the mask and signal set above would
        // otherwise be ignored.
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (ownGroup) {
            flags |= POSIX_SPAWN_SETPGROUP;
            // Group 0 makes the child's own pid the group id, which is what Kill relies on when it
            // negates pid_.
            rc = rc ? rc : ::posix_spawnattr_setpgroup(&attributes, 0);
        }
        rc = rc ? rc : ::posix_spawnattr_setflags(&attributes, flags);
        return rc;
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

// The source is left at -1, so its destructor neither kills nor waits for the child handed over.
Process::Process(Process &&other) noexcept
    : pid_(std::exchange(other.pid_, -1))
    , leadsGroup_(other.leadsGroup_)
{}

Process &Process::operator=(Process &&other) noexcept
{
    if (this != &other) {
        // The child held so far is ended and reaped first; overwriting pid_ would leave nobody to
        // do it.
        if (pid_ > 0) {
            Kill();
            Wait();
        }
        pid_ = std::exchange(other.pid_, -1);
        leadsGroup_ = other.leadsGroup_;
    }
    return *this;
}

Process::~Process()
{
    // Killing comes first, since Wait alone would block for as long as the child chose to run.
    if (pid_ > 0) {
        Kill();
        Wait();
    }
}

void Process::Kill() const
{
    // A negative number addresses a whole group: a leader 1234 is signalled as -1234, together
    // with the group's other members. Without the check, a pid_ of -1 would make kill signal every
    // process it is permitted to.
    if (pid_ > 0)
        ::kill(leadsGroup_ ? -pid_ : pid_, SIGKILL);
}

bool Process::Start(const String &program, const std::vector<String> &arguments,
                    const ProcessOptions &options)
{
    if (pid_ > 0) {
        LMX_WARNING("a process is already running");
        return false;
    }
    // A bare name is never run from the current folder: look it up.
    const String path = program.Find(PathSeparator) < 0 ? FindProgram(program) : program;
    if (path.IsEmpty()) {
        LMX_WARNING("cannot find the program '%s'", program.ToUtf8().c_str());
        return false;
    }
    std::vector<std::string> argumentTexts{path.ToUtf8()};
    for (const String &argument : arguments)
        argumentTexts.push_back(argument.ToUtf8());
    // Taken only once argumentTexts is complete, because a later push_back could move the strings.
    std::vector<char *> argv = PointersTo(argumentTexts);
    std::vector<std::string> environmentTexts;
    std::vector<char *> envp;
    // When there are no overrides envp stays empty, and the spawn below gets this process's
    // environment unchanged.
    if (!options.environment.empty()) {
        environmentTexts = MergedEnvironment(options.environment);
        envp = PointersTo(environmentTexts);
    }
    // A descriptor among 0-2 would be overwritten by the redirections before
    // it is copied (and a close-on-exec one would vanish): use a copy above.
    UniqueFd lowCopy;
    int outputFd = options.outputFd;
    if (outputFd >= 0 && outputFd <= STDERR_FILENO) {
        // Picks the lowest free descriptor from 3 up. lowCopy keeps it open until Start returns,
        // past the spawn that needs it.
        lowCopy.Reset(::fcntl(outputFd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
        if (!lowCopy) {
            LMX_WARNING("cannot redirect the output: %s", ErrorText(errno).ToUtf8().c_str());
            return false;
        }
        outputFd = lowCopy.Get();
    }
    SpawnSetup setup;
    int rc = setup.Prepare(outputFd, options.ownProcessGroup);
    pid_t pid = -1;
    if (rc == 0)
        rc = ::posix_spawn(&pid, argumentTexts[0].c_str(), &setup.actions, &setup.attributes,
                           argv.data(), envp.empty() ? environ : envp.data());
    // posix_spawn also returns its error, hence ErrorText(rc) and not errno. pid_ is still
    // untouched here, so the object can be started again.
    if (rc != 0) {
        LMX_WARNING("cannot start '%s': %s", argumentTexts[0].c_str(),
                    ErrorText(rc).ToUtf8().c_str());
        return false;
    }
    pid_ = pid;
    leadsGroup_ = options.ownProcessGroup;
    return true;
}

namespace {

bool AnyRequested(std::initializer_list<const CancelFlag *> stops)
{
    for (const CancelFlag *stop : stops)
        if (stop && stop->IsRequested())
            return true;
    return false;
}

} // namespace

// Ended tells the caller to go on to Wait; it is also the answer when there is no child or poll
// fails. A negative `milliseconds` means no deadline.
WaitEnd Process::Await(std::initializer_list<const CancelFlag *> stops, int milliseconds) const
{
    if (pid_ <= 0)
        return WaitEnd::Ended;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    // A pidfd becomes readable when the child ends, a flag's eventfd when it
    // is requested; without one of them (an old kernel, a sandbox) the wait
    // looks again every few milliseconds.
    const UniqueFd child(static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)));
    // Entry 0 belongs to the child even without a pidfd: poll skips negative descriptors, and the
    // check after it reads waits[0].
    std::vector<pollfd> waits{{child.Get(), POLLIN, 0}};
    bool looksAgain = !child;
    for (const CancelFlag *stop : stops) {
        if (!stop)
            continue;
        waits.push_back({stop->Fd(), POLLIN, 0});
        looksAgain = looksAgain || stop->Fd() < 0;
    }
    for (;;) {
        // Tested before the child, so a request wins when both have happened.
        if (AnyRequested(stops))
            return WaitEnd::Stopped;
        if (!child) {
            siginfo_t info{};
            // WNOWAIT leaves the child for Wait to reap. While it still runs, WNOHANG returns 0
            // with si_pid 0.
            if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                info.si_pid != 0)
                return WaitEnd::Ended; // ended (or not ours to wait for): Wait tells
        }
        int timeout = looksAgain ? 10 : -1;
        if (milliseconds >= 0) {
            // Rounded up, so that the wait never ends before the deadline.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return WaitEnd::TimedOut;
            // With 2.3 ms left, rounded up to 3, both a 10 ms look and an endless wait become 3
            // ms.
            timeout =
                timeout < 0 ? static_cast<int>(left) : std::min(timeout, static_cast<int>(left));
        }
        const int ready = ::poll(waits.data(), waits.size(), timeout);
        // An interrupted poll goes round again with its timeout worked out anew from the deadline,
        // so signals do not lengthen the wait.
        if (ready < 0 && errno != EINTR) {
            LMX_WARNING("cannot wait for process %d: %s", static_cast<int>(pid_),
                        ErrorText(errno).ToUtf8().c_str());
            return WaitEnd::Ended; // Wait blocks without the flags then
        }
        // Only the child is examined here; a flag that woke the poll is noticed at the top of the
        // loop.
        if (ready > 0 && (waits[0].revents & (POLLIN | POLLHUP | POLLERR)))
            return WaitEnd::Ended;
    }
}

ExitStatus Process::Wait(const CancelFlag &cancel)
{
    // A killed child still has to be reaped, so both outcomes go on to Wait.
    if (Await({&cancel}) != WaitEnd::Ended)
        Kill();
    return Wait();
}

ExitStatus Process::Wait()
{
    ExitStatus status;
    if (pid_ <= 0)
        return status;
    int raw = 0;
    pid_t done;
    do {
        done = ::waitpid(pid_, &raw, 0);
    } while (done < 0 && errno == EINTR);
    // Cleared even when waitpid failed, so that the destructor does not signal this number later.
    const pid_t pid = std::exchange(pid_, -1);
    if (done < 0) {
        LMX_WARNING("cannot wait for process %d: %s", static_cast<int>(pid),
                    ErrorText(errno).ToUtf8().c_str());
        return status;
    }
    // The code is read together with its kind: exit(9) gives Exited and 9, death by SIGKILL gives
    // Signaled and 9.
    if (WIFEXITED(raw)) {
        status.kind = ExitStatus::Kind::Exited;
        status.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        status.kind = ExitStatus::Kind::Signaled;
        status.code = WTERMSIG(raw);
    }
    return status;
}

ExitStatus RunProcess(const String &program, const std::vector<String> &arguments,
                      const ProcessOptions &options)
{
    Process process;
    // A failed start gives a default ExitStatus, the same as Wait returns without a child.
    if (!process.Start(program, arguments, options))
        return {};
    return process.Wait();
}

String FindProgram(const String &name)
{
    if (name.IsEmpty())
        return {};
    // A name with a separator is resolved by FullPath and PATH is not searched.
    if (name.Find(PathSeparator) >= 0) {
        const String path = FullPath(name);
        return IsExecutableFile(path) ? path : String();
    }
    const char *variable = std::getenv("PATH");
    // The default list stands in only for an unset PATH; an empty one is used as it is.
    const std::string list = variable != nullptr ? variable : DefaultSearchPath();
    for (const String &folder : SearchPathFolders(list)) {
        const String candidate = JoinPath(folder, name);
        // The first match in list order wins; a file that is not executable does not end the
        // search.
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

} // namespace rare
