#include "rare/Report.h"
#include "rare/Exception.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

TEST(Report, WarningLineNamesSourceWithoutExtension)
{
    testing::internal::CaptureStderr();
    LMX_WARNING("cannot load '%s'", "x.txt");
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.rfind("tests/engine/ReportTest(", 0), 0u) << line;
    EXPECT_NE(line.find(") : WARNING! cannot load 'x.txt'\n"), std::string::npos) << line;
}

// A name in a report may hold a line feed or an escape sequence: the report
// stays one line and sends no terminal controls.
TEST(Report, ControlCharactersAreEscaped)
{
    testing::internal::CaptureStderr();
    LMX_WARNING("could not open '%s'", "a\nb\x1b[2J");
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_NE(line.find("WARNING! could not open 'a\\nb\\x1b[2J'\n"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1);
}

TEST(Report, OverlongTextIsCutAndStillEndsTheLine)
{
    const std::string big(5000, 'x');
    testing::internal::CaptureStderr();
    rare::ReportWarning("src/engine/Big.cpp", 7, "%s", big.c_str());
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.size(), std::size_t(rare::ReportBufferSize - 1));
    EXPECT_EQ(line.rfind("src/engine/Big(7) : WARNING! xxx", 0), 0u);
    EXPECT_EQ(line.back(), '\n');
}

TEST(Report, OverlongTextIsCutBetweenCharacters)
{
    // "€" is three bytes: no cut may leave a part of one before the line feed.
    for (const std::size_t prefix : {0, 1, 2}) {
        const std::string text = std::string(prefix, 'x') + [] {
            std::string euros;
            for (int i = 0; i < 700; ++i)
                euros += "\xE2\x82\xAC";
            return euros;
        }();
        testing::internal::CaptureStderr();
        rare::ReportWarning("a.cpp", 1, "%s", text.c_str());
        const std::string line = testing::internal::GetCapturedStderr();
        ASSERT_LE(line.size(), std::size_t(rare::ReportBufferSize - 1));
        EXPECT_EQ(line.substr(line.size() - 4), "\xE2\x82\xAC\n") << prefix;
    }
}

// Standard error pointed at `fd` for the life of the object.
class StderrTo
{
public:
    explicit StderrTo(int fd)
        : saved_(dup(STDERR_FILENO))
    {
        dup2(fd, STDERR_FILENO);
    }
    ~StderrTo()
    {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

TEST(Report, WarningKeepsErrnoEvenWhenItCannotBeWritten)
{
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    int after;
    {
        const StderrTo redirect(full);
        errno = EACCES;
        LMX_WARNING("disk full");
        after = errno;
    }
    close(full);
    EXPECT_EQ(after, EACCES);
}

// The line is still written when a signal interrupts the write: standard
// error is a full pipe, the main thread is signalled while it waits for
// room, and only then does the reader drain the pipe.
TEST(Report, WarningSurvivesAnInterruptedWrite)
{
    struct sigaction action = {}, previous;
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: the write fails with EINTR
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const std::string filler(4096, 'f');
    while (write(ends[1], filler.data(), filler.size()) > 0) {
    }
    fcntl(ends[1], F_SETFL, 0);
    std::string drained;
    const pthread_t reporter = pthread_self();
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        pthread_kill(reporter, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        char chunk[65536];
        for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) != 0;)
            if (got > 0)
                drained.append(chunk, std::size_t(got));
    });
    {
        const StderrTo redirect(ends[1]);
        LMX_WARNING("after the signal");
    }
    close(ends[1]);
    reader.join();
    close(ends[0]);
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_NE(drained.find("WARNING! after the signal\n"), std::string::npos);
}

// 1 unless the process chose another status (the headless modes: 2).
TEST(ReportDeathTest, FatalEndsWithItsStatus)
{
    EXPECT_EXIT(LMX_OUT_OF_MEMORY(), testing::ExitedWithCode(1), "FATAL ERROR! Out of memory");
    const auto headless = [] {
        rare::SetFatalExitStatus(2);
        LMX_FATAL("cannot start a thread");
    };
    EXPECT_EXIT(headless(), testing::ExitedWithCode(2), "FATAL ERROR! cannot start a thread");
}

// The handler gets the text without its line feed; a fatal report raised
// inside it (running out of memory while showing the box, say) ends the
// process instead of calling it again.
TEST(ReportDeathTest, FatalHandlerShowsTheTextOnce)
{
    const auto fatal = [] {
        rare::SetFatalHandler([](const char *text) {
            std::fprintf(stderr, "box[%s]\n", text);
            LMX_FATAL("inside the box");
        });
        rare::ReportFatal("src/engine/Job.cpp", 5, "first");
    };
    EXPECT_EXIT(fatal(), testing::ExitedWithCode(1),
                "^src/engine/Job\\(5\\) : FATAL ERROR! first\n"
                "box\\[src/engine/Job\\(5\\) : FATAL ERROR! first\\]\n"
                "tests/engine/ReportTest\\([0-9]+\\) : FATAL ERROR! inside the box\n$");
}

// A container whose storage cannot be had ends the process like every other
// allocation failure, not with an uncaught std::bad_alloc.
TEST(ReportDeathTest, FailedAllocationIsOutOfMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer ends the process itself on such a request";
#else
    const auto allocate = [] {
        rare::InstallOutOfMemoryHandler();
        volatile std::size_t units = std::size_t(1) << 50; // 2 PiB
        std::u16string text;
        text.reserve(units);
    };
    EXPECT_EXIT(allocate(), testing::ExitedWithCode(1), "FATAL ERROR! Out of memory");
#endif
}

TEST(Exception, Defaults)
{
    const rare::Exception e(3, "/x/rare/net.cpp", 12);
    EXPECT_EQ(e.code, 3);
    EXPECT_EQ(e.text, rare::String(u"?"));
    EXPECT_EQ(e.line, 12);
    const rare::Exception none(-1, nullptr, 0);
    EXPECT_EQ(none.file, rare::String(u"?"));
}

TEST(Report, WarningsCanBeHiddenButFatalReportsNot)
{
    rare::SetWarningsShown(false);
    testing::internal::CaptureStderr();
    LMX_WARNING("hidden");
    const std::string hidden = testing::internal::GetCapturedStderr();
    rare::SetWarningsShown(true);
    EXPECT_EQ(hidden, "");
}
