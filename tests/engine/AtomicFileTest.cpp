/*
 * Runs rare::AtomicFile against the real file system: what is written after Open must reach the
 * target in Commit or not at all. Each test gets a fresh folder under /tmp, puts files, links or a
 * pipe in it, takes an AtomicFile through Open, Write and Commit or a part of that, then looks at
 * content, mode, owner, links or the number of names. Where a process must be killed or hit a size
 * limit, that happens in a child started by EXPECT_EXIT. Cases that depend on permissions or chown
 * ask geteuid first, because root is treated differently.
 */
#include "rare/AtomicFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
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
        // mkdtemp writes the finished name over the six X's, so this has to be a writable array,
        // not a pointer to a literal.
        char pattern[] = "/tmp/lmx-atomic-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        // Write permission is given back first: without it an ordinary user cannot remove entries
        // from a folder, and one test makes a folder with mode 0555. The quotes keep the shell
        // from splitting the path.
        const std::string command = "chmod -R u+w '" + folder_ + "' && rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::string Path(const char *name) const { return folder_ + "/" + name; }

    // A missing file and an empty one both read as an empty string, so the tests compare with
    // texts that are not empty.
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
            // The comparison adds 1 for a name that does not begin with a dot. That leaves out "."
            // and "..", and hidden files too. Subfolders count as one name and are not entered.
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
    using Temporary = rare::AtomicFile::Temporary;
    const std::string target = Path("report.html");
    for (const Temporary kind : {Temporary::Unnamed, Temporary::Named}) {
        const bool named = kind == Temporary::Named;
        // The stream is a temporary, closed at the end of the statement, so "old" is in the file
        // before chmod and Open. On the second pass it also overwrites the "new text" of the
        // first.
        std::ofstream(target) << "old";
        ASSERT_EQ(chmod(target.c_str(), 0640), 0);

        rare::AtomicFile file;
        ASSERT_TRUE(file.Open(target, kind));
        EXPECT_EQ(Read(target), "old") << "the target is untouched until the commit";
        EXPECT_EQ(EntryCount(), named ? 2 : 1) << "an unnamed temporary file has no entry";
        struct stat st;
        if (named) {
            ASSERT_EQ(stat(file.TemporaryPath().c_str(), &st), 0);
            // The mask keeps the permission bits that go beyond 0640: a mode of 0600 gives 0 and
            // passes, 0644 gives 0004 and fails.
            EXPECT_EQ(st.st_mode & 0777 & ~0640u, 0u) << "the new content is readable by others";
        }
        EXPECT_TRUE(file.Write("new "));
        EXPECT_TRUE(file.Write("text"));
        ASSERT_TRUE(file.Commit());

        EXPECT_EQ(Read(target), "new text");
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        // One link means that the new file has no second name left over from its temporary one.
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(EntryCount(), 1);
    }
}

// The content waits without a name, so a run killed before its commit
// leaves the folder as it was: no "lmx-NNNNN.tmp" beside an old or a new
// target.
TEST_F(AtomicFileTest, KilledBeforeTheCommitLeavesNothing)
{
    std::ofstream(Path("report.html")) << "old";
    for (const char *name : {"report.html", "new.html"}) {
        // SIGKILL cannot be caught, so no destructor or exit handler runs in the child; whatever
        // the folder holds afterwards is what the kernel left.
        const auto killedWhileWriting = [&] {
            rare::AtomicFile file;
            if (file.Open(Path(name)))
                file.Write(std::string(100000, 'x'));
            std::raise(SIGKILL);
        };
        EXPECT_EXIT(killedWhileWriting(), testing::KilledBySignal(SIGKILL), "") << name;
    }
    EXPECT_EQ(Read(Path("report.html")), "old");
    // The one entry is report.html, so the second run did not create new.html either.
    EXPECT_EQ(EntryCount(), 1);
}

TEST_F(AtomicFileTest, DiscardedOrDestroyedUncommittedLeavesTheTarget)
{
    const std::string target = Path("keep.txt");
    std::ofstream(target) << "kept";
    {
        // The inner block ends the object's life without a Commit, so the checks below see the
        // folder after its destructor.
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
    // lstat describes the link itself; stat would follow it and report a regular file even if the
    // link were intact.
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
    // Each link's text counts from the folder that holds that link: link.txt leads to sub/hop.txt,
    // and "new.txt" read there means sub/new.txt. Resolved against the top folder it would create
    // the file in the wrong place.
    EXPECT_EQ(Read(Path("sub/new.txt")), "made");
}

TEST_F(AtomicFileTest, UnusableTargetsFailWithTheSystemsText)
{
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Path("locked").c_str(), 0555), 0);
    // Written before the mode is lowered, as an ordinary user could not open it for writing at
    // 0444.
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
        // Skipped before the capture below begins, so each CaptureStderr is paired with its
        // GetCapturedStderr.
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
    // The four are sub, locked, readonly.txt and pipe; the failed opens added no name beside them.
    EXPECT_EQ(EntryCount(), 4);
}

// A write that fails half-way (the file size limit stands in for a full
// disk) fails the commit and leaves the old file, under each of its names.
// Run in a child process, so the limit touches nothing else.
TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile)
{
    const std::string target = Path("report.html");
    std::ofstream(target) << "old";
    // The order matters: the second name made in the second pass stays. That pass relies on the
    // first one having kept "old" in the target.
    for (const bool linked : {false, true}) {
        if (linked) {
            ASSERT_EQ(link(target.c_str(), Path("second name").c_str()), 0);
        }
        const int entries = linked ? 2 : 1;
        const auto writeTooMuch = [&] {
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            // By default SIGXFSZ would end the process at the limit of 4096 bytes. Ignored, it
            // lets the write fail with an error that the code under test can report.
            signal(SIGXFSZ, SIG_IGN);
            rare::AtomicFile file;
            const bool opened = file.Open(target);
            file.Write(std::string(100000, 'x'));
            const bool committed = file.Commit();
            // Taken while the object still exists, so the failed Commit itself must have left no
            // extra name, without help from the destructor.
            const bool kept = Read(target) == "old" && EntryCount() == entries;
            // Expectations failing in the child would not reach the parent, so the outcome travels
            // as the exit code. The parent also matches the child's error output against "write
            // error saving".
            std::_Exit(opened && !committed && kept && !file.Error().empty() ? 0 : 1);
        };
        EXPECT_EXIT(writeTooMuch(), testing::ExitedWithCode(0), "write error saving") << linked;
    }
    EXPECT_EQ(Read(Path("second name")), "old");
}

// Replacing one name of a file with several would split them; the file is
// rewritten in place instead, the same file under every name.
TEST_F(AtomicFileTest, RewritesAFileWithSeveralLinksInPlace)
{
    const std::string target = Path("notes.txt"), other = Path("other name");
    // The length matters: "new" written over this text without cutting the file would read "newold
    // text, longer than the new".
    std::ofstream(target) << "an old text, longer than the new";
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
    struct stat before;
    ASSERT_EQ(stat(target.c_str(), &before), 0);

    rare::AtomicFile file;
    ASSERT_TRUE(file.Open(target));
    EXPECT_TRUE(file.Write("new"));
    ASSERT_TRUE(file.Commit());

    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Read(other), "new") << "the other name sees the save";
    struct stat after;
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    // The same inode number shows that the file was rewritten and not replaced by another one of
    // the same name.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(), 2) << "the copy of the old text is gone";
}

// Root replacing another user's file gives the new one back to that user.
TEST_F(AtomicFileTest, KeepsTheOwnerAndGroupOfAReplacedFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a file of another user's to replace";
    const std::string target = Path("theirs.txt");
    std::ofstream(target) << "old";
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);

    rare::AtomicFile file;
    ASSERT_TRUE(file.Open(target));
    file.Write("new");
    ASSERT_TRUE(file.Commit());

    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    // The wider mask takes in the set-user, set-group and sticky bits as well, so none of them may
    // appear on the new file.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// In a sticky folder that everyone may write (/tmp), a link is followed only
// when it is this user's or the folder owner's: anyone else may have planted
// it there, pointing at this user's notes.  Elsewhere any link is followed.
TEST_F(AtomicFileTest, FollowsALinkInASharedStickyFolderOnlyFromTrustedOwners)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give links to other users (chown)";
    const std::string notes = Path("notes.txt");
    constexpr uid_t FolderOwner = 65533, Stranger = 65534;
    struct Case
    {
        mode_t folderMode;
        uid_t linkOwner;
        bool followed;
    };
    int n = 0;
    // The first three cases have both the sticky bit and write permission for others, so the
    // link's owner decides; 0 is root, the user running the test. 0777 lacks the sticky bit and
    // 01775 the write permission for others, so there even the stranger's link is followed.
    for (const Case c :
         {Case{01777, 0, true}, Case{01777, FolderOwner, true}, Case{01777, Stranger, false},
          Case{0777, Stranger, true}, Case{01775, Stranger, true}}) {
        const std::string folder = Path(("shared" + std::to_string(++n)).c_str());
        const std::string link = folder + "/main.html";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(chown(folder.c_str(), FolderOwner, FolderOwner), 0);
        // chmod sets the mode exactly, whereas the umask could take bits away from a mode given to
        // mkdir.
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        ASSERT_EQ(symlink(notes.c_str(), link.c_str()), 0);
        // lchown changes the link; chown would follow it and give away the notes instead.
        ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        // Written anew for each case, because a followed link leaves "report" in the notes.
        std::ofstream(notes) << "my notes";

        testing::internal::CaptureStderr();
        rare::AtomicFile file;
        const bool opened = file.Open(link);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(opened, c.followed) << n;
        if (opened) {
            file.Write("report");
            EXPECT_TRUE(file.Commit(false));
        } else {
            EXPECT_EQ(file.Error(), std::strerror(EACCES));
        }
        EXPECT_EQ(Read(notes), c.followed ? "report" : "my notes") << n;
    }
}

} // namespace
