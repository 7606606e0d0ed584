#include "rare/AtomicFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class AtomicFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/lmx-atomic-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        const std::string command = "chmod -R u+w '" + folder_ + "' && rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::string Path(const char *name) const { return folder_ + "/" + name; }

    static std::string Read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Names in the folder, to see that no temporary file is left behind.
    int EntryCount() const
    {
        int n = 0;
        if (DIR *dir = opendir(folder_.c_str())) {
            while (const dirent *entry = readdir(dir))
                n += entry->d_name[0] != '.';
            closedir(dir);
        }
        return n;
    }

    std::string folder_;
};

TEST_F(AtomicFileTest, ReplacesTheTargetKeepingItsPermissions)
{
    const std::string target = Path("report.html");
    std::ofstream(target) << "old";
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);

    rare::AtomicFile file;
    ASSERT_TRUE(file.Open(target));
    EXPECT_EQ(Read(target), "old") << "the target is untouched until the commit";
    struct stat st;
    ASSERT_EQ(stat(file.TemporaryPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777 & ~0640u, 0u) << "the new content is readable by others";
    EXPECT_TRUE(file.Write("new "));
    EXPECT_TRUE(file.Write("text"));
    ASSERT_TRUE(file.Commit());

    EXPECT_EQ(Read(target), "new text");
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(), 1);
}

TEST_F(AtomicFileTest, DiscardedOrDestroyedUncommittedLeavesTheTarget)
{
    const std::string target = Path("keep.txt");
    std::ofstream(target) << "kept";
    {
        rare::AtomicFile file;
        ASSERT_TRUE(file.Open(target));
        file.Write("half");
    }
    EXPECT_EQ(Read(target), "kept");
    EXPECT_EQ(EntryCount(), 1);
}

TEST_F(AtomicFileTest, KeepsASymbolicLinkAndReplacesItsTarget)
{
    const std::string real = Path("real.txt"), link = Path("link.txt");
    std::ofstream(real) << "old";
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);

    rare::AtomicFile file;
    ASSERT_TRUE(file.Open(link));
    file.Write("new");
    ASSERT_TRUE(file.Commit(false));

    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Read(real), "new");
}

TEST_F(AtomicFileTest, ALinkToAMissingFileCreatesItAndStays)
{
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    const std::string link = Path("link.txt"), hop = Path("sub/hop.txt");
    ASSERT_EQ(symlink("sub/hop.txt", link.c_str()), 0); // relative to the link's folder
    ASSERT_EQ(symlink("new.txt", hop.c_str()), 0);      // and again, to nothing yet

    rare::AtomicFile file;
    ASSERT_TRUE(file.Open(link));
    file.Write("made");
    ASSERT_TRUE(file.Commit(false));

    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat(hop.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Read(Path("sub/new.txt")), "made");
}

TEST_F(AtomicFileTest, UnusableTargetsFailWithTheSystemsText)
{
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Path("locked").c_str(), 0555), 0);
    std::ofstream(Path("readonly.txt")) << "ro";
    ASSERT_EQ(chmod(Path("readonly.txt").c_str(), 0444), 0);
    // A pipe stands for a device: a rename would put a plain file in its place.
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
    struct Case
    {
        const char *name;
        bool byPermission; // root is not stopped by permissions
    };
    for (const Case c :
         {Case{"missing/report.html", false}, Case{"sub", false}, Case{"readonly.txt", true},
          Case{"locked/report.html", true}, Case{"pipe", false}}) {
        if (c.byPermission && geteuid() == 0)
            continue;
        const std::string target = Path(c.name);
        testing::internal::CaptureStderr();
        rare::AtomicFile file;
        EXPECT_FALSE(file.Open(target)) << c.name;
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find("WARNING! could not open '" + target + "'"), std::string::npos)
            << warning;
        EXPECT_FALSE(file.Error().empty()) << c.name;
    }
    EXPECT_EQ(Read(Path("readonly.txt")), "ro");
    struct stat st;
    ASSERT_EQ(lstat(Path("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(EntryCount(), 4);
}

// A write that fails half-way (the file size limit stands in for a full
// disk) fails the commit and leaves the old file.  Run in a child process, so
// the limit touches nothing else.
TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile)
{
    const std::string target = Path("report.html");
    std::ofstream(target) << "old";
    const auto writeTooMuch = [&] {
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
        rare::AtomicFile file;
        const bool opened = file.Open(target);
        file.Write(std::string(100000, 'x'));
        const bool committed = file.Commit();
        const bool kept = Read(target) == "old" && EntryCount() == 1;
        std::_Exit(opened && !committed && kept && !file.Error().empty() ? 0 : 1);
    };
    EXPECT_EXIT(writeTooMuch(), testing::ExitedWithCode(0), "write error saving");
}

} // namespace
