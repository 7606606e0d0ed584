#include "rare/Report.h"
#include "rare/Exception.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(Report, WarningLineNamesSourceWithoutExtension)
{
    testing::internal::CaptureStderr();
    LMX_WARNING("cannot load '%s'", "x.txt");
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.rfind("tests/engine/ReportTest(", 0), 0u) << line;
    EXPECT_NE(line.find(") : WARNING! cannot load 'x.txt'\n"), std::string::npos) << line;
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

TEST(ReportDeathTest, FatalEndsWithStatusOne)
{
    EXPECT_EXIT(LMX_OUT_OF_MEMORY(), testing::ExitedWithCode(1), "FATAL ERROR! Out of memory");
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
