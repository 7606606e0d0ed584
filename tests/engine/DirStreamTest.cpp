/*
 * Checks listing a folder through an open descriptor and reaching paths too long for one system
 * call. PathAt turns a path into a folder descriptor and a name, and DirStream::Open takes that
 * pair, so the long-path test ends by listing a deep folder. The folders are real ones made in a
 * scratch folder.
 */
#include "rare/DirStream.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using lmxtest::ScratchFolder;
using rare::DirStream;
using rare::PathAt;

// Reads the stream to its end, so a second call on the same stream finds nothing. A set is used
// because readdir() promises no order.
std::set<std::string> Names(DirStream &dir)
{
    std::set<std::string> names;
    while (const dirent *entry = dir.Next())
        names.insert(entry->d_name);
    return names;
}

TEST(DirStream, ListsEveryEntryButDotAndDotDotThroughTheFoldersDescriptor)
{
    ScratchFolder scratch;
    lmxtest::WriteText(scratch / "file", "abc");
    ::mkdir((scratch / "sub").c_str(), 0700);
    ::symlink("sub", (scratch / "link").c_str());
    const std::string root = scratch.Path();
    DirStream dir = DirStream::Open(PathAt(root));
    ASSERT_TRUE(dir.IsOpen());
    struct stat status;
    ASSERT_EQ(::fstatat(dir.Fd(), "file", &status, 0), 0) << "entries are reached by the folder";
    EXPECT_EQ(status.st_size, 3);
    EXPECT_EQ(Names(dir), (std::set<std::string>{"file", "sub", "link"}));
    EXPECT_FALSE(dir.Failed());
    EXPECT_EQ(dir.Next(), nullptr) << "the end stays the end";

    // A moved-from stream must act as closed and give no entry, not read through a handle it gave
    // away.
    DirStream moved = std::move(dir);
    EXPECT_FALSE(dir.IsOpen());
    EXPECT_EQ(dir.Next(), nullptr);
    EXPECT_TRUE(moved.IsOpen());
}

TEST(DirStream, OpenFailuresTellWhy)
{
    ScratchFolder scratch;
    lmxtest::WriteText(scratch / "file", "");
    ::mkdir((scratch / "sub").c_str(), 0700);
    ::symlink("sub", (scratch / "link").c_str());
    const struct
    {
        std::string path;
        bool followLink;
        int error; // 0: opens
    } cases[] = {
        {scratch / "missing", true, ENOENT},
        {scratch / "file", true, ENOTDIR},
        {scratch / "link", false, ENOTDIR}, // not a folder itself
        {scratch / "link", true, 0},
    };
    for (const auto &c : cases) {
        // Cleared so that an error from an earlier case can't match. A failed Open() must also
        // keep errno intact while the temporary PathAt is destroyed.
        errno = 0;
        const DirStream dir = DirStream::Open(PathAt(c.path), c.followLink);
        EXPECT_EQ(dir.IsOpen(), c.error == 0) << c.path;
        if (c.error != 0) {
            EXPECT_EQ(errno, c.error) << c.path;
        }
    }
}

TEST(DirStream, OfFolderListsFromTheTopAndLeavesTheCallersDescriptor)
{
    ScratchFolder scratch;
    lmxtest::WriteText(scratch / "a", "");
    lmxtest::WriteText(scratch / "b", "");
    const int fd = ::open(scratch.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The first round reads to the end. A duplicated descriptor shares its read position, so
    // without a rewind the second round would find nothing.
    for (int round = 0; round < 2; ++round) {
        DirStream dir = DirStream::OfFolder(fd);
        ASSERT_TRUE(dir.IsOpen());
        EXPECT_EQ(Names(dir), (std::set<std::string>{"a", "b"})) << "round " << round;
    }
    // A closed descriptor would give -1 here; equality also shows that the close-on-exec flag is
    // unchanged.
    EXPECT_EQ(::fcntl(fd, F_GETFD), FD_CLOEXEC) << "still open";
    ::close(fd);
}

TEST(PathAt, ShortPathsPassAsTheyAre)
{
    const std::string path = "/some/where";
    const PathAt at(path);
    ASSERT_TRUE(at);
    EXPECT_EQ(at.Folder(), AT_FDCWD);
    // Compares pointers, not text: a short path is not copied, so the string must outlive the
    // PathAt.
    EXPECT_EQ(at.Name(), path.c_str());
}

TEST(PathAt, ReachesPathsLongerThanTheKernelTakes)
{
    ScratchFolder scratch;
    const std::string name(200, 'n');
    // 25 names of 200 bytes with their separators make 5025 bytes, more than Linux's PATH_MAX of
    // 4096.
    const std::string bottom = lmxtest::MakeDeepFolders(scratch.Path(), name, 25, "f", "deep");
    ASSERT_GT(bottom.size(), std::size_t(PATH_MAX));
    const std::string file = bottom + "/f";
    struct stat status;
    ASSERT_NE(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(errno, ENAMETOOLONG) << "the fault this works around";

    const PathAt at(file);
    ASSERT_TRUE(at);
    EXPECT_STREQ(at.Name(), "f");
    ASSERT_TRUE(at.Stat(status, true));
    EXPECT_EQ(status.st_size, 4);
    // Separators doubled or trailing change nothing.
    std::string doubled = file;
    doubled.insert(scratch.Path().size(), "/");
    const std::string folder = bottom + "//";
    for (const std::string &path : {doubled, folder}) {
        EXPECT_TRUE(PathAt(path).Stat(status, false)) << path.substr(path.size() - 20);
    }
    DirStream dir = DirStream::Open(PathAt(bottom));
    ASSERT_TRUE(dir.IsOpen());
    EXPECT_EQ(Names(dir), std::set<std::string>{"f"});

    // A folder on the way that is missing: the error is kept for the call.
    std::string missing = file;
    // The replacement is as long as the name it replaces, so the path stays too long and the
    // missing folder is met on the way down.
    missing.replace(scratch.Path().size() + 1, name.size(), std::string(200, 'm'));
    const PathAt nowhere(missing);
    EXPECT_FALSE(nowhere);
    EXPECT_EQ(errno, ENOENT);
    // Cleared to show that Open() itself sets the stored error again.
    errno = 0;
    EXPECT_EQ(nowhere.Open(O_RDONLY), -1);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
