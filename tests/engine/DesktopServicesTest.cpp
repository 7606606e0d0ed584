/*
 * Checks how documents, help pages and error texts reach the desktop. The fixture installs
 * services that merely record their calls, so the choice between the local manual and the web
 * address can be seen without opening anything. The default services are tested against a script
 * named xdg-open that logs its arguments, with PATH reduced to the script's folder.
 */
#include "rare/DesktopServices.h"

#include "ScratchFolder.h"
#include "rare/FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <vector>

using lmxtest::ReadText;
using lmxtest::S;
using lmxtest::ScopedEnv;
using lmxtest::WriteText;
using rare::String;

namespace {

// Reports success for any target, so a test sees in `opened` what was requested and in what order.
class RecordingServices : public rare::DesktopServices
{
public:
    bool OpenDocument(const String &target) override
    {
        opened.push_back(target);
        return true;
    }
    void ShowError(const String &text) override { errors.push_back(text); }

    std::vector<String> opened;
    std::vector<String> errors;
};

// Installs the recording services and an installation folder for one test.
class DesktopServicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch_.IsValid());
        // The registered pointer and the lambda both refer to this fixture, so TearDown must
        // unregister them before its members are destroyed.
        rare::SetDesktopServices(&services_);
        rare::SetInstallDirProvider([this] { return S(scratch_.Path()); });
    }
    void TearDown() override
    {
        rare::SetDesktopServices(nullptr);
        rare::SetInstallDirProvider(nullptr);
    }

    lmxtest::ScratchFolder scratch_;
    RecordingServices services_;
};

TEST_F(DesktopServicesTest, HelpPageIsTheLocalManualWhenPresentElseTheAddress)
{
    const String address = u"https://example.org/manual/";
    // The manual does not exist yet, so this call falls back to the address. The same call after
    // the file is written must choose the file's URL.
    EXPECT_TRUE(rare::OpenHelpPage(u"manual/index.html", address));
    ASSERT_TRUE(rare::MakeFolders(S(scratch_ / "manual")));
    WriteText(scratch_ / "manual/index.html", "<html/>");
    EXPECT_TRUE(rare::OpenHelpPage(u"manual/index.html", address));
    ASSERT_EQ(services_.opened.size(), 2u);
    EXPECT_EQ(services_.opened[0], address);
    EXPECT_EQ(services_.opened[1], rare::FileUrl(S(scratch_ / "manual/index.html")));
}

TEST_F(DesktopServicesTest, ShowLastErrorShowsTheErrnoText)
{
    // Set directly before the call, since any library call in between could overwrite errno.
    errno = ENOENT;
    rare::ShowLastError();
    ASSERT_EQ(services_.errors.size(), 1u);
    EXPECT_EQ(services_.errors[0], rare::ErrorText(ENOENT));
}

// The default opener runs xdg-open from PATH; a stand-in records what it got.
TEST(DefaultDesktopServices, OpensThroughXdgOpenWithOneArgument)
{
    lmxtest::ScratchFolder scratch;
    ASSERT_TRUE(scratch.IsValid());
    ASSERT_EQ(::mkdir((scratch / "bin").c_str(), 0755), 0);
    const std::string opener = scratch / "bin/xdg-open";
    const std::string log = scratch / "log";
    // Logs the argument count and then each argument, each followed by a bar, so an argument split
    // at a blank would show as a count above 1. The final test is the script's exit status, which
    // is a failure for the one address. The shell has printf and the bracket built in, so the
    // reduced PATH is enough.
    WriteText(opener, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> \"$LMX_OPEN_LOG\"\n"
                      "[ \"$1\" != https://fail.example/ ]\n");
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
    const ScopedEnv path("PATH", scratch / "bin");
    const ScopedEnv logEnv("LMX_OPEN_LOG", log);
    const lmxtest::ScopedCurrentFolder cwd(scratch.Path());

    rare::DefaultDesktopServices services;
    EXPECT_TRUE(services.OpenDocument(u"https://example.org/a b?x=$(y)"));
    // The scratch folder is the current folder, so the name becomes an absolute path. It then
    // begins with a slash, and the opener cannot take -n for an option.
    EXPECT_TRUE(services.OpenDocument(u"-n ü.txt")) << "a relative path goes absolute";
    EXPECT_FALSE(services.OpenDocument(u"https://fail.example/")) << "failure is reported";
    EXPECT_FALSE(services.OpenDocument(String()));
    // Three entries for four calls: the empty target is refused without starting the opener.
    EXPECT_EQ(ReadText(log), "1|https://example.org/a b?x=$(y)|1|" + (scratch / "-n ü.txt") +
                                 "|1|https://fail.example/|");

    // With no opener to be found in PATH, the call must return false.
    const ScopedEnv noPath("PATH", scratch / "missing");
    EXPECT_FALSE(services.OpenDocument(u"https://example.org/"));
}

} // namespace
