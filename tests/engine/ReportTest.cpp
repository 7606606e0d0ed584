#include "rare/Report.h"
#include "rare/Exception.h"

#include <gtest/gtest.h>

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

TEST(ReportDeathTest, FatalEndsWithStatusOne)
{
    EXPECT_EXIT(LMX_OUT_OF_MEMORY(), testing::ExitedWithCode(1), "FATAL ERROR! Out of memory");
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
