/*
 * Starts real programs such as /bin/sh and /bin/sleep and checks how they end, what they write,
 * how they are killed and how their names are looked up along PATH. Cases about output mostly go
 * through one helper, which sends the child's output to a temporary file and reads it back once
 * the child has ended, so no pipe has to be drained meanwhile. The other tests hold a process
 * object themselves: they start it, may end it early by a kill, a cancel request from a second
 * thread or the object's destruction, and then look at the status or probe the process id.
 * Sleeping children run for far longer than the time limits checked, so one that is not stopped
 * shows up as a failure.
 */
#include "rare/Process.h"

#include "ScratchFolder.h"
#include "rare/CancelFlag.h"
#include "rare/FileSystem.h"
#include "rare/TempFile.h"
#include "tests/engine/ProcessGroups.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using lmxtest::ReadText;
using lmxtest::S;
using lmxtest::ScopedEnv;
using lmxtest::WriteText;
using rare::ExitStatus;
using rare::String;

namespace {

// Runs /bin/sh with a script (our own test script, so a shell is right here)
// and answers how it ended and what it wrote.
struct ShellRun
{
    ExitStatus status;
    std::string output;
};

// With `sh -c`, the first word after the script becomes $0. The fixed u"sh" fills that place, so
// the first entry of `arguments` is $1 and "$@" holds exactly the caller's list.
ShellRun RunShell(const std::string &script, const std::vector<String> &arguments = {},
                  std::vector<std::string> environment = {})
{
    rare::TempFile output = rare::TempFile::Create();
    // A fatal ASSERT returns without a value and does not compile in a function that returns one,
    // so this check is EXPECT and the run goes on after a failure.
    EXPECT_TRUE(output.IsValid());
    std::vector<String> argv{u"-c", S(script), u"sh"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    rare::ProcessOptions options;
    options.outputFd = output.Fd();
    options.environment = std::move(environment);
    ShellRun run;
    run.status = rare::RunProcess(u"/bin/sh", argv, options);
    // Read after the child has ended and while `output` is still in scope. Reading by path uses a
    // fresh descriptor, so the offset the child's writes left on the shared one does not matter.
    run.output = ReadText(output.Path().ToUtf8());
    return run;
}

TEST(Process, ExitStatusAndSignalAreTold)
{
    // `code` is read according to `kind`: the exit status for Exited, the signal number for
    // Signaled. $$ is the shell's own process id, so the shell itself dies of the signal and does
    // not merely report a child's death as 128 plus the number.
    const struct
    {
        const char *script;
        ExitStatus::Kind kind;
        int code;
    } cases[] = {
        {"exit 0", ExitStatus::Kind::Exited, 0},
        {"exit 3", ExitStatus::Kind::Exited, 3},
        {"kill -TERM $$", ExitStatus::Kind::Signaled, SIGTERM},
        {"kill -PIPE $$", ExitStatus::Kind::Signaled, SIGPIPE}, // not ignored in the child
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        const ShellRun run = RunShell(c.script);
        EXPECT_EQ(run.status.kind, c.kind);
        EXPECT_EQ(run.status.code, c.code);
    }
}

TEST(Process, OutputAndErrorShareTheFileAndInputIsEmpty)
{
    // cat would wait for ever on an inherited terminal; /dev/null ends it.
    const ShellRun run = RunShell("echo out; echo err >&2; cat; echo end");
    EXPECT_TRUE(run.status.ExitedWith(0));
    // All three words survive in the order written because both streams share one file offset. Two
    // separate openings of the file would each begin at 0 and overwrite one another.
    EXPECT_EQ(run.output, "out\nerr\nend\n");
}

TEST(Process, OutputMayGoToOneOfTheStandardDescriptors)
{
    // fd 2 is both the target and one of the redirected descriptors.
    testing::internal::CaptureStderr();
    rare::ProcessOptions options;
    // While the capture is on, descriptor 2 of this process leads to the capture's file. Handing
    // it over as the output target must therefore bring both of the child's streams there.
    options.outputFd = STDERR_FILENO;
    const ExitStatus status =
        rare::RunProcess(u"/bin/sh", {u"-c", u"echo out; echo err >&2"}, options);
    const std::string captured = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(status.ExitedWith(0));
    EXPECT_EQ(captured, "out\nerr\n");
}

TEST(Process, ArgumentsArriveVerbatim)
{
    // Each of these would change if a shell or a joined command line came between: split at the
    // blank, substituted, expanded as a pattern, taken as an option, dropped for being empty, or
    // read as quoting.
    const std::vector<String> arguments{u"a b", u"ü", u"$(touch x)", u"*", u"-n", u"", u"'\""};
    // The brackets make the borders visible: an empty argument prints as [], and "a b" split in
    // two would print as [a][b].
    const ShellRun run = RunShell("for a in \"$@\"; do printf '[%s]' \"$a\"; done", arguments);
    EXPECT_TRUE(run.status.ExitedWith(0));
    EXPECT_EQ(run.output, "[a b][ü][$(touch x)][*][-n][]['\"]");
}

TEST(Process, EnvironmentEntriesOverrideOurs)
{
    // Both variables are set in this process. The child is given an entry for the first one alone,
    // so the second shows that the extra entries are added to the inherited environment and do not
    // replace it.
    const ScopedEnv mine("LMX_TEST_VALUE", "ours");
    const ScopedEnv kept("LMX_TEST_KEPT", "kept");
    const ShellRun run =
        RunShell("echo \"$LMX_TEST_VALUE $LMX_TEST_KEPT\"", {}, {"LMX_TEST_VALUE=child"});
    EXPECT_EQ(run.output, "child kept\n");
}

TEST(Process, ProgramsThatCannotStartAreFailures)
{
    lmxtest::ScratchFolder scratch;
    WriteText(scratch / "not executable", "#!/bin/sh\nexit 0\n");
    for (const std::string &program : {scratch / "missing", scratch / "not executable"}) {
        SCOPED_TRACE(program);
        rare::Process process;
        // The failure is told by Start itself, not by a child that exits with some status later.
        EXPECT_FALSE(process.Start(S(program), {}));
        EXPECT_FALSE(process.IsRunning());
        // With no child to wait for, Wait returns at once with a kind of its own, which cannot be
        // mistaken for an exit status of 0.
        EXPECT_EQ(process.Wait().kind, ExitStatus::Kind::NotRun);
    }
}

TEST(Process, OwnerKillsAndReapsAChildItDidNotWaitFor)
{
    // Declared outside the block because the process object, whose destructor is under test, is
    // gone by the time the id is probed.
    pid_t pid = -1;
    {
        rare::Process process;
        ASSERT_TRUE(process.Start(u"/bin/sleep", {u"30"}));
        pid = process.Pid();
        EXPECT_FALSE(process.Start(u"/bin/true", {})) << "one child per object";
    }
    errno = 0;
    // Signal 0 delivers nothing and merely checks that the process exists. A zombie still counts
    // as existing, so ESRCH proves that the child was reaped as well as killed.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "killed and reaped, no zombie left";
}

// A child leading its own group, waited for with a cancel flag: it ends by
// itself unless the flag is requested, which kills the group (the shell and
// the sleep it started) at once; its owner does the same when it goes.
TEST(Process, OwnGroupIsKilledWholeOnCancelOrByItsOwner)
{
    rare::ProcessOptions options;
    options.ownProcessGroup = true;
    {
        rare::CancelFlag cancel;
        rare::Process process;
        ASSERT_TRUE(process.Start(u"/bin/sh", {u"-c", u"exit 4"}, options));
        EXPECT_TRUE(process.Wait(cancel).ExitedWith(4));
    }
    for (const bool byOwner : {false, true}) {
        SCOPED_TRACE(byOwner ? "owner" : "cancel");
        rare::CancelFlag cancel;
        pid_t group = -1;
        {
            rare::Process process;
            // The command after the sleep keeps the shell from replacing itself with sleep, as
            // some shells do with a last command. The group then has two processes, and killing
            // the leader alone would leave one behind.
            ASSERT_TRUE(process.Start(u"/bin/sh", {u"-c", u"sleep 3600; exit 0"}, options));
            group = process.Pid();
            EXPECT_EQ(::getpgid(group), group);
            if (!byOwner) {
                std::thread asker([&cancel] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    cancel.Request();
                });
                const ExitStatus status = process.Wait(cancel);
                // Joined before the block ends: destroying a joinable thread ends the program, and
                // the thread still refers to `cancel`.
                asker.join();
                EXPECT_TRUE(status.Signaled());
                EXPECT_EQ(status.code, SIGKILL);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the sleep starts
            }
        }
        // Looked at after the process object is gone, in both rounds. The orphaned sleep is reaped
        // by another process, so its end may come a moment later.
        EXPECT_TRUE(lmx::test::GroupEnds(group));
    }
}

// A bounded wait ends first at whichever comes first: the child's end, a
// request on any of the flags, or the time given; it never kills or reaps.
TEST(Process, AwaitEndsAtTheEndAFlagOrTheTime)
{
    using std::chrono::milliseconds;
    const auto elapsedMs = [](std::chrono::steady_clock::time_point since) {
        return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - since)
            .count();
    };
    rare::Process quick;
    ASSERT_TRUE(quick.Start(u"/bin/sh", {u"-c", u"exit 3"}));
    rare::CancelFlag never;
    // The null entry in the list is passed over. The ten seconds are a mere ceiling, since the
    // child ends almost at once.
    EXPECT_EQ(quick.Await({&never, nullptr}, 10000), rare::WaitEnd::Ended);
    // The status is still there to collect, which shows that Await did not reap the child.
    EXPECT_TRUE(quick.Wait().ExitedWith(3));
    EXPECT_EQ(quick.Await({&never}), rare::WaitEnd::Ended) << "no child";

    rare::Process slow;
    ASSERT_TRUE(slow.Start(u"/bin/sleep", {u"30"}));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(slow.Await({&never}, 100), rare::WaitEnd::TimedOut);
    EXPECT_GE(elapsedMs(start), 100);
    EXPECT_LT(elapsedMs(start), 5000);
    rare::CancelFlag second;
    std::thread asker([&second] {
        std::this_thread::sleep_for(milliseconds(50));
        second.Request();
    });
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(slow.Await({&never, &second}, 20000), rare::WaitEnd::Stopped);
    asker.join();
    EXPECT_LT(elapsedMs(start), 5000);
    // No time is given here, so this call returns because the flag stays requested; otherwise it
    // would last as long as the sleep.
    EXPECT_EQ(slow.Await({&second}), rare::WaitEnd::Stopped) << "a request made before";
    EXPECT_EQ(::kill(slow.Pid(), 0), 0) << "still running";
    slow.Kill();
    const ExitStatus status = slow.Wait();
    EXPECT_TRUE(status.Signaled());
    EXPECT_EQ(status.code, SIGKILL);
}

// PATH lookup: only absolute entries count, so a program planted in the
// current folder or a relative one is never found.
TEST(FindProgram, SkipsEmptyAndRelativeEntries)
{
    lmxtest::ScratchFolder scratch;
    ASSERT_TRUE(scratch.IsValid());
    for (const char *folder : {"bin", "rel", "plain"})
        ASSERT_EQ(::mkdir((scratch / folder).c_str(), 0755), 0);
    for (const char *program : {"lmxprog", "rel/lmxprog", "bin/lmxprog"}) {
        WriteText(scratch / program, "#!/bin/sh\n");
        ASSERT_EQ(::chmod((scratch / program).c_str(), 0755), 0);
    }
    WriteText(scratch / "plain/lmxprog", "not executable");
    // From here on an empty entry, "." and "rel" would each lead to an executable lmxprog, so a
    // lookup that honoured them would find the wrong file.
    const lmxtest::ScopedCurrentFolder cwd(scratch.Path());

    // In the first case the empty entry, "." and "rel" are skipped, the file in plain is passed
    // over for want of execute permission, and bin answers. The second has no usable entry left.
    const struct
    {
        std::string path;
        std::string found;
    } cases[] = {
        {":.:rel:" + (scratch / "plain") + ":" + (scratch / "bin"), scratch / "bin/lmxprog"},
        {":.:rel::" + (scratch / "plain"), ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const ScopedEnv path("PATH", c.path);
        EXPECT_EQ(rare::FindProgram(u"lmxprog"), S(c.found));
        rare::Process process;
        EXPECT_EQ(process.Start(u"lmxprog", {}), !c.found.empty())
            << "a bare name is looked up, never taken from the current folder";
        process.Wait();
    }
    // A name with a slash bypasses PATH and is taken from the current folder, and the answer comes
    // back as an absolute path.
    EXPECT_EQ(rare::FindProgram(u"./lmxprog"), S(scratch / "lmxprog")) << "a path is a path";
    EXPECT_EQ(rare::FindProgram(u"rel/lmxprog"), S(scratch / "rel/lmxprog"));
    EXPECT_TRUE(rare::FindProgram(u"plain/lmxprog").IsEmpty());
    EXPECT_TRUE(rare::FindProgram(String()).IsEmpty());
    {
        const ScopedEnv path("PATH", std::nullopt);
        EXPECT_FALSE(rare::FindProgram(u"sh").IsEmpty()) << "the system's default search path";
    }
}

} // namespace
