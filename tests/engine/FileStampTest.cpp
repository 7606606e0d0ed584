/*
 * Checks that a stamp taken of a file can later tell whether the path still leads to the same,
 * unaltered file. The table test takes a new folder for each case, stamps a file of known size and
 * time, lets the case alter it and compares the answer with the expected one. The other test
 * covers stamps from a descriptor and stamps of nothing.
 */
#include "rare/FileStamp.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using lmxtest::S;
using lmxtest::ScratchFolder;
using lmxtest::WriteText;

// Sets the modification time of path to `seconds` and `nanoseconds`.
void SetModified(const std::string &path, time_t seconds, long nanoseconds)
{
    // UTIME_OMIT leaves the access time as it is, so just the second entry, the modification time,
    // is written.
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// What happens to a stamped file "file" (holding "12345", modified at
// 1000000000.5 s) before it is looked at again.
struct ChangeCase
{
    const char *name;
    std::function<void(const ScratchFolder &)> change;
    bool changed;
};

TEST(FileStamp, FileChangedSinceTellsEveryKindOfChange)
{
    const ChangeCase cases[] = {
        {"Untouched", [](const ScratchFolder &) {}, false},
        {"NowReachedThroughALink",
         [](const ScratchFolder &f) {
             // The name becomes a link to the very file that was stamped, so the stamp has to look
             // through links.
             ASSERT_EQ(rename((f / "file").c_str(), (f / "real").c_str()), 0);
             ASSERT_EQ(symlink("real", (f / "file").c_str()), 0);
         },
         false},
        {"SameSizeRewrittenLater",
         [](const ScratchFolder &f) {
             // The size stays 5 and the time moves by one nanosecond, which a comparison in whole
             // seconds would miss.
             WriteText(f / "file", "54321");
             SetModified(f / "file", 1000000000, 500000001);
         },
         true},
        {"OnlyTheTimeMoved",
         [](const ScratchFolder &f) { SetModified(f / "file", 1000000001, 500000000); }, true},
        {"Grown", [](const ScratchFolder &f) { WriteText(f / "file", "123456"); }, true},
        {"ReplacedByAnEqualCopy",
         [](const ScratchFolder &f) {
             // Size and modification time equal the stamped ones, so those two alone cannot reveal
             // the exchange.
             WriteText(f / "copy", "12345");
             SetModified(f / "copy", 1000000000, 500000000);
             ASSERT_EQ(rename((f / "copy").c_str(), (f / "file").c_str()), 0);
         },
         true},
        {"Removed", [](const ScratchFolder &f) { ASSERT_EQ(unlink((f / "file").c_str()), 0); },
         true},
    };
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        ASSERT_TRUE(folder.IsValid());
        WriteText(folder / "file", "12345");
        SetModified(folder / "file", 1000000000, 500000000);
        const rare::FileStamp stamp = rare::StampOfPath(S(folder / "file"));
        ASSERT_TRUE(stamp.IsKnown());
        EXPECT_EQ(stamp.size, 5);
        EXPECT_EQ(stamp.modifiedNs, 1000000000500000000);
        c.change(folder);
        EXPECT_EQ(rare::FileChangedSince(S(folder / "file"), stamp), c.changed);
    }
}

TEST(FileStamp, DescriptorAndPathAgreeAndNothingStampedNeverChanges)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    WriteText(folder / "file", "x");
    const int fd = open((folder / "file").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(rare::StampOfDescriptor(fd), rare::StampOfPath(S(folder / "file")));
    close(fd);
    EXPECT_FALSE(rare::StampOfDescriptor(-1).IsKnown());
    EXPECT_FALSE(rare::StampOfPath(S(folder / "missing")).IsKnown());
    // An unknown stamp of a file that is still missing counts as unchanged.
    EXPECT_FALSE(rare::FileChangedSince(S(folder / "missing"), rare::FileStamp()));
}

} // namespace
