/*
 * Creates temporary files and folders on the real disk and checks their names, rights and removal,
 * and that names already taken are passed over. The fixture gives each test its own folder, which
 * takes leftovers with it; a file made in the system's temporary folder must be deleted by the
 * test. Failure shows as an empty String or an invalid object, not as an exception. Seeding the
 * name generator makes its names repeat, so a test can occupy them before they are drawn.
 */
#include "rare/TempFile.h"

#include "ScratchFolder.h"
#include "rare/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using lmxtest::ModeOf;
using lmxtest::ReadText;
using lmxtest::WriteText;
using rare::String;

namespace {

class TempFileTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works with an empty folder
    // path.
    void SetUp() override { ASSERT_TRUE(scratch_.IsValid()); }
    String Folder() const { return String(scratch_.Path(), rare::CodePage::Utf8); }

    lmxtest::ScratchFolder scratch_;
};

// "<folder>/lmx-NNNNN.tmp"
bool HasTempForm(const String &path, const std::string &folder)
{
    const std::string p = path.ToUtf8();
    const std::string head = folder + "/lmx-";
    // The 9 is five digits plus ".tmp". Comparing the length first also keeps the substr start
    // from wrapping below zero for a short path.
    if (p.size() != head.size() + 9 || p.rfind(head, 0) != 0 || p.substr(p.size() - 4) != ".tmp")
        return false;
    for (std::size_t i = head.size(); i < head.size() + 5; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

TEST_F(TempFileTest, FilesAndFoldersAreCreatedPrivately)
{
    rare::UniqueFd fd;
    // The folder is given with a trailing slash here and without one for CreateUniqueFolder below.
    // Both must give the same form, since HasTempForm would reject a doubled slash.
    const String file = rare::CreateUniqueFile(Folder() + u"/", rare::TempPrefix(), &fd);
    EXPECT_TRUE(HasTempForm(file, scratch_.Path())) << file;
    EXPECT_TRUE(rare::FileExists(file));
    EXPECT_EQ(ModeOf(file.ToUtf8()), 0600u);
    ASSERT_TRUE(fd.IsValid());
    EXPECT_EQ(::write(fd.Get(), "abc", 3), 3) << "open for writing";
    EXPECT_EQ(ReadText(file.ToUtf8()), "abc");

    const String folder = rare::CreateUniqueFolder(Folder(), rare::TempPrefix());
    EXPECT_TRUE(HasTempForm(folder, scratch_.Path())) << folder;
    EXPECT_TRUE(rare::FolderExists(folder));
    EXPECT_EQ(ModeOf(folder.ToUtf8()), 0700u);

    const String inTemp = rare::CreateTempFile(u"lmx-");
    EXPECT_TRUE(HasTempForm(inTemp, rare::TempFolder().ToUtf8())) << inTemp;
    EXPECT_TRUE(rare::DeleteFile(inTemp));
}

TEST_F(TempFileTest, FailuresAnswerEmpty)
{
    EXPECT_TRUE(rare::CreateUniqueFile(Folder() + u"/missing", u"lmx-").IsEmpty());
    EXPECT_TRUE(rare::CreateUniqueFolder(Folder() + u"/missing", u"lmx-").IsEmpty());
    EXPECT_TRUE(rare::CreateUniqueFile(String(), u"lmx-").IsEmpty()) << "no folder, no file";
    EXPECT_FALSE(rare::TempFile::CreateIn(Folder() + u"/missing").IsValid());
}

// Names planted in a shared folder (a link to a victim, a stranger's file, a
// folder) are passed over and never opened or changed.
TEST_F(TempFileTest, PlantedNamesAreNeverOpened)
{
    const std::string victim = scratch_ / "victim";
    WriteText(victim, "keep");
    const String plantBox = Folder() + u"/box";
    ASSERT_TRUE(rare::MakeFolders(plantBox));

    // Learn the first names of a fixed sequence, then plant them.
    rare::SeedTempNames(1234);
    std::vector<String> names;
    for (int i = 0; i < 4; ++i) {
        // The names can only be learned by creating files. These are deleted again below so that
        // links and a foreign file can take their places.
        names.push_back(rare::CreateUniqueFile(plantBox, u"lmx-"));
        ASSERT_FALSE(names.back().IsEmpty());
    }
    for (const String &name : names)
        ASSERT_TRUE(rare::DeleteFile(name));
    ASSERT_EQ(::symlink(victim.c_str(), names[0].ToUtf8().c_str()), 0);
    ASSERT_EQ(::symlink((scratch_ / "nowhere").c_str(), names[1].ToUtf8().c_str()), 0);
    WriteText(names[2].ToUtf8(), "stranger");

    rare::SeedTempNames(1234);
    rare::UniqueFd fd;
    // The same seed draws the same names: the first links to the victim, the second to a missing
    // target, the third is a file, and only the fourth is free. Following the second link on
    // creation would make its target.
    const String got = rare::CreateUniqueFile(plantBox, u"lmx-", &fd);
    EXPECT_EQ(got, names[3]);
    EXPECT_EQ(::write(fd.Get(), "mine", 4), 4);
    EXPECT_EQ(ReadText(victim), "keep");
    EXPECT_FALSE(rare::PathExists(Folder() + u"/nowhere")) << "a dangling link was followed";
    EXPECT_EQ(ReadText(names[2].ToUtf8()), "stranger");
    EXPECT_TRUE(rare::IsSymbolicLink(names[0]));

    // The fourth name now belongs to the file just made, so the folder must get a name beyond
    // these four.
    rare::SeedTempNames(1234);
    const String folder = rare::CreateUniqueFolder(plantBox, u"lmx-");
    EXPECT_TRUE(rare::FolderExists(folder));
    for (const String &name : names)
        EXPECT_NE(folder, name);
    EXPECT_EQ(ReadText(victim), "keep");
}

// Someone who plants every five-digit name in a shared folder stops nothing:
// the names then come from a space too wide to fill, still "lmx-" digits
// ".tmp", and the planted links lead nowhere.
TEST_F(TempFileTest, FiveDigitNamesAllTakenGiveWideNames)
{
    const std::string victim = scratch_ / "victim";
    WriteText(victim, "keep");
    const std::string shared = scratch_ / "tmp";
    ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
    for (int n = 0; n <= 99999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/lmx-%05d.tmp", n);
        ASSERT_EQ(::symlink(victim.c_str(), (shared + name).c_str()), 0);
    }
    // Both creations below find their folder through this variable. The file guard is declared
    // later, so it is destroyed while the variable is still set.
    const lmxtest::ScopedEnv tmpdir("TMPDIR", shared);

    rare::TempFile file = rare::TempFile::Create();
    ASSERT_TRUE(file.IsValid());
    const String folder = rare::CreateTempFolder(rare::TempPrefix());
    ASSERT_FALSE(folder.IsEmpty());
    for (const String &made : {file.Path(), folder}) {
        const std::string name = made.ToUtf8().substr(shared.size() + 1);
        EXPECT_EQ(name.size(), 4u + 18u + 4u) << name;
        EXPECT_EQ(name.rfind("lmx-", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".tmp") << name;
        // The name has 4 + 18 + 4 = 26 characters, so the first one from index 4 on that is no
        // digit must be the dot at 22.
        EXPECT_EQ(name.find_first_not_of("0123456789", 4), name.size() - 4) << name;
    }
    EXPECT_EQ(::write(file.Fd(), "mine", 4), 4);
    EXPECT_EQ(ReadText(victim), "keep");
    EXPECT_TRUE(rare::DeleteTree(folder));
}

// An unnamed file has no entry in its folder at any time, so nothing can
// be left of it.
TEST_F(TempFileTest, UnnamedFilesHaveNoEntry)
{
    rare::UniqueFd fd = rare::CreateUnnamedFile(Folder());
    ASSERT_TRUE(fd.IsValid());
    EXPECT_EQ(::write(fd.Get(), "abc", 3), 3);
    char back[4] = {};
    // The write left the file offset at 3, so the bytes are read from an explicit offset 0. The
    // zeroed fourth byte of the buffer ends the string.
    EXPECT_EQ(::pread(fd.Get(), back, 3, 0), 3);
    EXPECT_STREQ(back, "abc");
    EXPECT_TRUE(std::filesystem::is_empty(scratch_.Path()));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rare::CreateUnnamedFile(Folder() + u"/missing").IsValid());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot create a temporary file"),
              std::string::npos);
}

TEST_F(TempFileTest, ConcurrentCreationGivesDistinctNames)
{
    constexpr int Threads = 8;
    constexpr int PerThread = 100;
    // The outer vector gets its full size before a thread starts, and each thread appends only to
    // its own list, so no lock is needed.
    std::vector<std::vector<String>> made(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i)
                made[t].push_back(i % 2 ? rare::CreateUniqueFolder(Folder(), u"lmx-")
                                        : rare::CreateUniqueFile(Folder(), u"lmx-"));
        });
    for (std::thread &thread : threads)
        thread.join();
    // Files and folders go into one set because they draw on the same names: a name given out
    // twice would leave fewer than 8 * 100 = 800 entries.
    std::set<std::u16string> names;
    for (const auto &list : made)
        for (const String &name : list) {
            EXPECT_TRUE(rare::PathExists(name)) << name;
            names.insert(std::u16string(name.View()));
        }
    EXPECT_EQ(names.size(), std::size_t(Threads * PerThread));
}

TEST_F(TempFileTest, GuardRemovesItsFileOnEveryPath)
{
    String path;
    {
        rare::TempFile temp = rare::TempFile::CreateIn(Folder());
        ASSERT_TRUE(temp.IsValid());
        path = temp.Path();
        EXPECT_EQ(::write(temp.Fd(), "x", 1), 1);
        // The move hands the file over, so the source must be invalid and the file must survive
        // until the new owner leaves the scope.
        rare::TempFile moved = std::move(temp);
        EXPECT_FALSE(temp.IsValid());
        EXPECT_EQ(moved.Path(), path);
        EXPECT_TRUE(rare::FileExists(path));
    }
    EXPECT_FALSE(rare::PathExists(path)) << "removed when the guard went out of scope";

    rare::TempFile kept = rare::TempFile::CreateIn(Folder());
    // Release gives up ownership: the caller gets the path and the file stays. Here the scratch
    // folder removes it at the end.
    const String keptPath = kept.Release();
    EXPECT_FALSE(kept.IsValid());
    EXPECT_TRUE(rare::FileExists(keptPath));

    rare::TempFile first = rare::TempFile::CreateIn(Folder());
    const String firstPath = first.Path();
    // The new file is created while the old one still exists, so the two paths differ and the
    // check below cannot be misled by a reused name.
    first = rare::TempFile::CreateIn(Folder());
    EXPECT_FALSE(rare::PathExists(firstPath)) << "assignment removes the file held before";
    EXPECT_TRUE(first.Remove());
    EXPECT_TRUE(first.Remove()) << "an empty guard has nothing to remove";
}

} // namespace
