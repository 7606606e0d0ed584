/*
 * Exercises the file functions in two ways: path text is folded, split, joined and encoded from
 * tables, while the fixture's tests run against real entries in a scratch folder. The fixture
 * makes entries with plain system calls and hands the same paths to the functions as String, so
 * the set-up does not rest on the code being tested. Results are then read back through the
 * functions or through the system. Tests that change the environment, the current folder or the
 * install folder settings use guard objects, because that state belongs to the whole process.
 */
#include "rare/FileSystem.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using lmxtest::ModeOf;
using lmxtest::ReadText;
using lmxtest::RunningAsRoot;
using lmxtest::S;
using lmxtest::ScopedEnv;
using lmxtest::WriteText;
using rare::String;

namespace {

// ---- Path text

TEST(PathText, Table)
{
    struct Case
    {
        const char16_t *path;
        const char16_t *stripped;
        const char16_t *parent;
        const char16_t *last;
    };
    // A trailing separator matters differently to each function: for "/a/b//" the parent is "/a",
    // as if the separators were stripped first, but the last component is empty because nothing
    // follows the final separator. The root has neither a parent nor a last component.
    const Case cases[] = {
        {u"", u"", u"", u""},
        {u"/", u"/", u"", u""},
        {u"///", u"/", u"", u""},
        {u"/a", u"/a", u"/", u"a"},
        {u"/a/b", u"/a/b", u"/a", u"b"},
        {u"/a/b//", u"/a/b", u"/a", u""},
        {u"name", u"name", u"", u"name"},
        {u"rel/x y", u"rel/x y", u"rel", u"x y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(String(c.path));
        EXPECT_EQ(rare::StripSeparators(c.path), String(c.stripped));
        EXPECT_EQ(rare::ParentFolder(c.path), String(c.parent));
        EXPECT_EQ(rare::LastComponent(c.path), String(c.last));
    }
}

TEST(PathText, JoinPath)
{
    const struct
    {
        const char16_t *folder, *name, *joined;
    } cases[] = {
        {u"/a", u"b", u"/a/b"}, {u"/a//", u"b", u"/a/b"}, // two trailing separators give one
        {u"/", u"b", u"/b"},    {u"rel", u"b", u"rel/b"},
        {u"", u"b", u"b"}, // never a path at the root
    };
    for (const auto &c : cases)
        EXPECT_EQ(rare::JoinPath(c.folder, c.name), String(c.joined)) << String(c.folder);
}

TEST(PathText, FullPathFoldsLexicallyAndBasesRelativeNamesOnCurrentFolder)
{
    lmxtest::ScratchFolder scratch;
    ASSERT_TRUE(scratch.IsValid());
    const lmxtest::ScopedCurrentFolder cwd(scratch.Path());
    const String here = rare::CurrentFolder();
    // The relative cases below build their expected paths from this text, so it must be the
    // scratch path in exactly the same spelling.
    ASSERT_EQ(here, S(scratch.Path()));
    const struct
    {
        String path, full;
    } cases[] = {
        {u"/a/./b/../c", u"/a/c"},
        {u"//a//b/", u"/a/b"},
        {u"/../x", u"/x"},
        {u"/", u"/"},
        {u"", u""},
        {u"x y/ü", here + u"/x y/ü"},
        {u"./-n", here + u"/-n"},
        {u"..", rare::ParentFolder(here)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rare::FullPath(c.path), c.full) << c.path;
}

TEST(PathText, FileUrlEncodesEverythingButUnreservedAndSlash)
{
    // The letter ü is two bytes in UTF-8, C3 and BC, and each byte gets its own percent code. The
    // percent sign itself must be encoded too, or the text after it would be read as a code.
    EXPECT_EQ(rare::FileUrl(u"/tmp/a b/ü%#?.txt"),
              String(u"file:///tmp/a%20b/%C3%BC%25%23%3F.txt"));
}

TEST(PathText, SearchPathFoldersSkipsEmptyAndRelativeEntries)
{
    // Split at the colons this gives seven entries: an empty one, ".", "/usr/bin", another empty
    // one, "bin", "/opt/x y" and a last empty one. Two of them are absolute and stay, in their
    // order.
    const auto folders = rare::SearchPathFolders(":.:/usr/bin::bin:/opt/x y:");
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], String(u"/usr/bin"));
    EXPECT_EQ(folders[1], String(u"/opt/x y"));
}

TEST(PathText, HiddenNames)
{
    // The name judged is the last one once trailing separators are gone, so a hidden parent does
    // not make its child hidden. The special names "." and ".." begin with a dot but do not count.
    EXPECT_TRUE(rare::IsHiddenName(u".config"));
    EXPECT_TRUE(rare::IsHiddenName(u"/a/.x/"));
    EXPECT_FALSE(rare::IsHiddenName(u"/a/.x/b"));
    EXPECT_FALSE(rare::IsHiddenName(u"."));
    EXPECT_FALSE(rare::IsHiddenName(u".."));
    EXPECT_FALSE(rare::IsHiddenName(u""));
}

// ---- A real tree

class FileSystemTest : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on paths of a
    // scratch folder that was not made.
    void SetUp() override { ASSERT_TRUE(scratch_.IsValid()); }
    // At gives the bytes that system calls take, PathOf the same path as the String that the
    // tested functions take.
    std::string At(const std::string &name) const { return scratch_ / name; }
    String PathOf(const std::string &name) const { return S(At(name)); }
    void MakeFolder(const std::string &name, mode_t mode = 0755) const
    {
        ASSERT_EQ(::mkdir(At(name).c_str(), mode), 0) << name;
    }
    void MakeLink(const std::string &target, const std::string &name) const
    {
        ASSERT_EQ(::symlink(target.c_str(), At(name).c_str()), 0) << name;
    }

    lmxtest::ScratchFolder scratch_;
};

TEST_F(FileSystemTest, TestsOnEveryKindOfEntry)
{
    WriteText(At("file ü.txt"), "12345");
    MakeFolder("folder with spaces");
    MakeLink(At("file ü.txt"), "link to file");
    MakeLink(At("folder with spaces"), "link to folder");
    MakeLink(At("nowhere"), "dangling");
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);

    // The file, folder and size questions look through a link, while existence and the link
    // question look at the entry itself. That is why the dangling link exists and is a link but
    // neither file nor folder. Anything other than a regular file has size -1, which keeps it
    // apart from an empty file.
    const struct
    {
        std::string name;
        bool exists, isFile, isFolder, isLink;
        long long size;
    } cases[] = {
        {"file ü.txt", true, true, false, false, 5},
        {"folder with spaces", true, false, true, false, -1},
        {"folder with spaces/", true, false, true, false, -1},
        {"link to file", true, true, false, true, 5},
        {"link to folder", true, false, true, true, -1},
        {"dangling", true, false, false, true, -1},
        {"fifo", true, false, false, false, -1}, // must not block waiting for a writer
        {"missing", false, false, false, false, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const String path = PathOf(c.name);
        EXPECT_EQ(rare::PathExists(path), c.exists);
        EXPECT_EQ(rare::FileExists(path), c.isFile);
        EXPECT_EQ(rare::FolderExists(path), c.isFolder);
        EXPECT_EQ(rare::IsSymbolicLink(path), c.isLink);
        EXPECT_EQ(rare::FileSize(path), c.size);
    }
    const String empty;
    EXPECT_FALSE(rare::PathExists(empty));
    EXPECT_FALSE(rare::FileExists(empty));
    EXPECT_FALSE(rare::FolderExists(empty));
    EXPECT_EQ(rare::FileSize(empty), -1);
}

TEST_F(FileSystemTest, FileSizeIsSixtyFourBit)
{
    const std::string path = At("sparse");
    WriteText(path, "");
    // The value is 5368709120, too large for 32 bits. The cast must come before the shift, since
    // shifting a plain int that far would overflow.
    const off_t size = off_t(5) << 30; // 5 GiB, sparse: no disk space used
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
    EXPECT_EQ(rare::FileSize(S(path)), std::int64_t(size));
}

TEST_F(FileSystemTest, ReadOnlyTogglesWriteBits)
{
    const std::string path = At("file");
    WriteText(path, "x");
    // Starting with group write permission shows that the way back is not a full undo: 0664 loses
    // its write bits and becomes 0444, then gets the owner's bit alone and ends as 0644.
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    EXPECT_TRUE(rare::SetReadOnly(S(path), true));
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_TRUE(rare::SetReadOnly(S(path), false));
    EXPECT_EQ(ModeOf(path), 0644u) << "only the owner gets write permission back";
    EXPECT_FALSE(rare::SetReadOnly(PathOf("missing"), true));

    // A path that is missing or empty counts as read-only, so a caller that asks before writing
    // gets a no.
    EXPECT_TRUE(rare::IsReadOnly(PathOf("missing")));
    EXPECT_TRUE(rare::IsReadOnly(String()));
    EXPECT_FALSE(rare::IsReadOnly(S(path)));
    // The skip stands this late so that the checks of the mode bits above run for root as well;
    // just the last question depends on who asks.
    if (RunningAsRoot())
        GTEST_SKIP() << "root may write a file without write permission";
    rare::SetReadOnly(S(path), true);
    EXPECT_TRUE(rare::IsReadOnly(S(path)));
}

TEST_F(FileSystemTest, FileInfoAndTimes)
{
    const std::string path = At(".hidden ü");
    WriteText(path, "abc");
    ASSERT_TRUE(rare::SetModificationTime(S(path), 1700000000, 250));
    rare::FileInfo info;
    ASSERT_TRUE(rare::GetFileInfo(S(path), info));
    EXPECT_TRUE(info.isFile);
    EXPECT_FALSE(info.isFolder);
    EXPECT_TRUE(info.isHidden);
    EXPECT_FALSE(info.isReadOnly);
    EXPECT_EQ(info.size, 3);
    EXPECT_EQ(info.modifiedSeconds, 1700000000);
    EXPECT_EQ(info.modifiedNanoseconds, 250);
    EXPECT_EQ(rare::ModificationTime(S(path)), 1700000000);

    MakeLink(path, "link");
    // With false as the last argument the link itself is described, so it is no file. With true
    // its target is described, yet hidden is still decided by the name "link" and not by the
    // target's ".hidden ü".
    ASSERT_TRUE(rare::GetFileInfo(PathOf("link"), info, false));
    EXPECT_TRUE(info.isSymbolicLink);
    EXPECT_FALSE(info.isFile);
    ASSERT_TRUE(rare::GetFileInfo(PathOf("link"), info, true));
    EXPECT_TRUE(info.isFile);
    EXPECT_FALSE(info.isHidden) << "the name asked for is not hidden";

    EXPECT_FALSE(rare::GetFileInfo(PathOf("missing"), info));
    EXPECT_EQ(rare::ModificationTime(PathOf("missing")), -1);
}

TEST_F(FileSystemTest, MakeFolders)
{
    // Neither "a" nor "b ü" exists yet, so the parents must be made first, and the trailing
    // separator must not lead to an attempt at an unnamed folder.
    EXPECT_TRUE(rare::MakeFolders(PathOf("a/b ü/c/")));
    EXPECT_TRUE(rare::FolderExists(PathOf("a/b ü/c")));
    EXPECT_TRUE(rare::MakeFolders(PathOf("a/b ü"))) << "an existing folder is success";
    WriteText(At("file"), "");
    EXPECT_FALSE(rare::MakeFolders(PathOf("file"))) << "a file is in the way";
    EXPECT_FALSE(rare::MakeFolders(PathOf("file/sub")));
    EXPECT_FALSE(rare::MakeFolders(String()));
}

TEST_F(FileSystemTest, DeleteFileRemovesFilesAndLinksButNotFolders)
{
    WriteText(At("target"), "keep");
    MakeLink(At("target"), "link");
    WriteText(At("ro"), "x");
    // Removing a name needs write permission on its folder, not on the file, so a read-only file
    // is expected to go.
    ASSERT_EQ(::chmod(At("ro").c_str(), 0444), 0);
    MakeFolder("folder");

    EXPECT_TRUE(rare::DeleteFile(PathOf("link")));
    // The target still has its text, so the link was removed and not the file behind it.
    EXPECT_EQ(ReadText(At("target")), "keep");
    EXPECT_TRUE(rare::DeleteFile(PathOf("ro")));
    EXPECT_FALSE(rare::PathExists(PathOf("ro")));
    EXPECT_FALSE(rare::DeleteFile(PathOf("folder")));
    EXPECT_TRUE(rare::FolderExists(PathOf("folder")));
    EXPECT_FALSE(rare::DeleteFile(PathOf("missing")));
}

// A tree with everything that makes removal hard: read-only files and
// folders, a folder nobody may enter, links to things outside the tree.
TEST_F(FileSystemTest, DeleteTreeRemovesEverythingAndNeverFollowsLinks)
{
    MakeFolder("outside");
    WriteText(At("outside/precious"), "keep");
    WriteText(At("outside file"), "keep");

    MakeFolder("tree");
    MakeFolder("tree/sub ü");
    MakeFolder("tree/sub ü/deep");
    WriteText(At("tree/sub ü/deep/ro file"), "x");
    ASSERT_EQ(::chmod(At("tree/sub ü/deep/ro file").c_str(), 0444), 0);
    MakeLink(At("outside"), "tree/link to folder");
    MakeLink(At("outside file"), "tree/sub ü/link to file");
    MakeLink(At("nowhere"), "tree/dangling");
    WriteText(At("tree/.hidden"), "x");
    MakeFolder("tree/closed");
    WriteText(At("tree/closed/inside"), "x");
    // Permissions are taken away after the tree is filled, because an ordinary user could not
    // create entries in a folder without write permission. The removal has to give itself access
    // again to list "closed" and to empty "deep" and "tree".
    ASSERT_EQ(::chmod(At("tree/closed").c_str(), 0), 0);
    ASSERT_EQ(::chmod(At("tree/sub ü/deep").c_str(), 0555), 0);
    ASSERT_EQ(::chmod(At("tree").c_str(), 0555), 0);

    int removed = 0;
    // The callback returns true at each call, so it counts without stopping anything. The ten are
    // tree, sub ü, deep, ro file, the links to folder and file, dangling, .hidden, closed and
    // inside.
    EXPECT_TRUE(rare::DeleteTree(PathOf("tree/"), [&removed] { return ++removed > 0; }));
    EXPECT_EQ(removed, 10) << "every entry and the tree itself";
    EXPECT_FALSE(rare::PathExists(PathOf("tree")));
    EXPECT_EQ(ReadText(At("outside/precious")), "keep");
    EXPECT_EQ(ReadText(At("outside file")), "keep");
    // Giving permissions back inside the tree must not reach through a link, since a chmod that
    // follows links would alter the folder outside.
    EXPECT_EQ(ModeOf(At("outside")), 0755u) << "a link's target keeps its permissions";

    EXPECT_FALSE(rare::DeleteTree(PathOf("missing")));
    EXPECT_FALSE(rare::DeleteTree(PathOf("outside file"))) << "not a folder";
    EXPECT_TRUE(rare::PathExists(PathOf("outside file")));
}

// A removal that is told to stop after its second entry ends there, failed,
// and the rest of the tree stays.
TEST_F(FileSystemTest, RemovalStopsWhenItsProgressSaysSo)
{
    MakeFolder("tree");
    MakeFolder("tree/sub");
    for (const char *name : {"tree/a", "tree/b", "tree/sub/c", "tree/sub/d"})
        WriteText(At(name), "x");
    int removed = 0;
    // The first call returns true because 1 is less than 2, the second returns false. The entry
    // reported by the second call is already gone by then, so two removals have happened.
    EXPECT_FALSE(rare::RemovePath(PathOf("tree"), [&removed] { return ++removed < 2; }));
    EXPECT_EQ(removed, 2);
    EXPECT_TRUE(rare::FolderExists(PathOf("tree")));
    // A folder can go only once it is empty, so both removed entries are among these five names
    // and three must remain. The sum is used because the order in which a folder lists its entries
    // is not fixed.
    int left = 0;
    for (const char *name : {"tree/a", "tree/b", "tree/sub/c", "tree/sub/d", "tree/sub"})
        left += rare::PathExists(PathOf(name));
    EXPECT_EQ(left, 3);
}

TEST_F(FileSystemTest, DeleteTreeReportsAnEntryItCannotRemove)
{
    if (RunningAsRoot())
        GTEST_SKIP() << "root may remove entries of a folder it cannot write";
    // The tree's parent is not writable: the entries go, the tree itself
    // cannot, and the answer says so.
    MakeFolder("parent");
    MakeFolder("parent/tree");
    WriteText(At("parent/tree/file"), "x");
    // Deleting the file needs write permission on "tree", which is still there; deleting "tree"
    // needs it on "parent", which is not.
    ASSERT_EQ(::chmod(At("parent").c_str(), 0555), 0);
    EXPECT_FALSE(rare::DeleteTree(PathOf("parent/tree")));
    EXPECT_FALSE(rare::PathExists(PathOf("parent/tree/file")));
    EXPECT_TRUE(rare::FolderExists(PathOf("parent/tree")));
}

TEST_F(FileSystemTest, RemovePathRemovesALinkAsALink)
{
    MakeFolder("target");
    WriteText(At("target/precious"), "keep");
    MakeLink(At("target"), "link");
    MakeLink(At("target"), "link2");
    MakeLink(At("target"), "link3");
    WriteText(At("file"), "x");
    MakeFolder("folder");
    WriteText(At("folder/inside"), "x");

    // The trailing separator of "link2/" would make the system follow the link to its folder, so
    // it must be stripped before the entry is looked at. Otherwise the contents of "target" would
    // be at risk.
    for (const char *name : {"link", "link2/", "file", "folder"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(rare::RemovePath(PathOf(name)));
        EXPECT_FALSE(rare::PathExists(PathOf(name)));
    }
    EXPECT_TRUE(rare::DeleteTree(PathOf("link3"))) << "DeleteTree of a link removes the link";
    EXPECT_FALSE(rare::PathExists(PathOf("link3")));
    EXPECT_EQ(ReadText(At("target/precious")), "keep");
    EXPECT_FALSE(rare::RemovePath(PathOf("missing")));
    EXPECT_FALSE(rare::RemovePath(String()));
}

TEST_F(FileSystemTest, RemovePathReachesNamesThatAreNotUtf8AndNeverFollowsLinks)
{
    // A Latin-1 name is no UTF-8; its String keeps the bytes.
    MakeFolder("outside");
    WriteText(At("outside/precious"), "keep");
    // A hex escape takes in every hex digit that follows it, so the names here have a slash or the
    // end of the text right after E9.
    MakeFolder("caf\xE9");
    MakeFolder("caf\xE9/sub");
    WriteText(At("caf\xE9/sub/file"), "x");
    MakeLink(At("outside"), "caf\xE9/link");
    // Without write permission on "sub" its file cannot be unlinked until the removal has restored
    // that permission.
    ASSERT_EQ(::chmod(At("caf\xE9/sub").c_str(), 0500), 0);
    WriteText(At("plain\xE9"), "x");

    for (const char *name : {"caf\xE9/", "plain\xE9"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(rare::RemovePath(String(At(name))));
        struct stat st;
        // This asks the system with the raw bytes, so a conversion error in String cannot make a
        // remaining entry look removed.
        EXPECT_NE(::lstat(At(name).c_str(), &st), 0);
    }
    EXPECT_EQ(ReadText(At("outside/precious")), "keep");
}

TEST_F(FileSystemTest, ResolveShortcutFollowsLinksOnly)
{
    MakeFolder("real");
    MakeLink(At("real"), "one");
    MakeLink(At("one"), "two");
    MakeLink(At("nowhere"), "dangling");
    const String real = PathOf("real");
    // Both links of the chain are followed, from "two" over "one" to "real". A path that is no
    // link, or whose target is missing, comes back as it was given.
    EXPECT_EQ(rare::ResolveShortcut(PathOf("two")), real);
    EXPECT_EQ(rare::ResolveShortcut(real), real);
    EXPECT_EQ(rare::ResolveShortcut(PathOf("dangling")), PathOf("dangling"));
}

TEST_F(FileSystemTest, SpecialFolders)
{
    using rare::SpecialFolderKind;
    MakeFolder("home");
    MakeFolder("home/.config");
    MakeFolder("home/Schreibtisch");
    MakeFolder("home/Documents");
    MakeFolder("data");
    MakeFolder("tmp");
    // The desktop gets a name that differs from the usual one, so it can be found only by reading
    // this file and replacing $HOME. Documents has no line here and must be found under its
    // default name.
    WriteText(At("home/.config/user-dirs.dirs"),
              "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    const ScopedEnv home("HOME", At("home"));
    const ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    const ScopedEnv dataHome("XDG_DATA_HOME", std::nullopt);
    // The list is searched in order: the relative entry is ignored, the missing folder is passed
    // over and "data" is taken.
    const ScopedEnv dataDirs("XDG_DATA_DIRS", "relative:" + At("missing") + ":" + At("data"));
    const ScopedEnv tmp("TMPDIR", At("tmp"));

    const struct
    {
        SpecialFolderKind kind;
        std::string expected; // empty: none without fallback
    } cases[] = {
        {SpecialFolderKind::UserAppData, ""}, // ~/.local/share does not exist
        {SpecialFolderKind::UserDesktop, At("home/Schreibtisch")},
        {SpecialFolderKind::UserDocuments, At("home/Documents")},
        {SpecialFolderKind::CommonAppData, At("data")},
        {SpecialFolderKind::CommonDesktop, ""},
        {SpecialFolderKind::CommonDocuments, ""},
        {SpecialFolderKind::Temp, At("tmp")},
        {SpecialFolderKind::SystemRoot, ""},
        {SpecialFolderKind::SystemFolder, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Without the fallback a missing folder gives an empty String; with it the home folder
        // takes its place.
        EXPECT_EQ(rare::SpecialFolder(c.kind, false), S(c.expected));
        EXPECT_EQ(rare::SpecialFolder(c.kind, true),
                  S(c.expected.empty() ? At("home") : c.expected));
    }
    {
        // A relative TMPDIR would depend on the current folder, so it is not used and /tmp takes
        // its place.
        const ScopedEnv badTmp("TMPDIR", "relative/tmp");
        EXPECT_EQ(rare::TempFolder(), String(u"/tmp"));
    }
    const ScopedEnv noHome("HOME", At("missing"));
    EXPECT_EQ(rare::SpecialFolder(SpecialFolderKind::CommonDesktop, true).IsEmpty(), false)
        << "the fallback is the password database's home, else /";
}

TEST_F(FileSystemTest, InstallFileTakesProvidedFolderThenExecutableFolder)
{
    // The provider set below captures this fixture. Clearing it in a destructor also covers an
    // early return from a failed assertion, after which a later test would call into a destroyed
    // object.
    struct ResetProvider
    {
        ~ResetProvider() { rare::SetInstallDirProvider(nullptr); }
    } reset;
    const String exeFolder = rare::ExecutableFolder();
    ASSERT_FALSE(exeFolder.IsEmpty());
    EXPECT_TRUE(rare::FolderExists(exeFolder));

    EXPECT_EQ(rare::InstallFile(u"diff"), rare::JoinPath(exeFolder, u"diff"));
    // The provider is set once, before its folder exists. That the later call finds the folder
    // shows that it is looked for again at each request.
    rare::SetInstallDirProvider([this] { return PathOf("install"); });
    EXPECT_EQ(rare::InstallFile(u"diff"), rare::JoinPath(exeFolder, u"diff"))
        << "a provided folder that does not exist is passed over";
    MakeFolder("install");
    EXPECT_EQ(rare::InstallFile(u"manual/index.html"), PathOf("install/manual/index.html"));

    // A relative folder would be looked up in the current one, where anyone
    // may have put a "diff": it is ignored, with one warning.
    MakeFolder("relbin");
    // From here "relbin" and "." do name existing folders, so a check for existence alone would
    // accept them.
    const lmxtest::ScopedCurrentFolder here(scratch_.Path());
    for (const char16_t *relative : {u"relbin", u"."}) {
        rare::SetInstallDirProvider([relative] { return String(relative); });
        testing::internal::CaptureStderr();
        // Two requests are made for one provider, so that the search below can tell a single
        // warning from one for each request. A newly set provider warns again.
        EXPECT_EQ(rare::InstallFile(u"diff"), rare::JoinPath(exeFolder, u"diff"));
        EXPECT_EQ(rare::InstallFile(u"diff"), rare::JoinPath(exeFolder, u"diff"));
        const std::string warnings = testing::internal::GetCapturedStderr();
        const std::string warning = "is not an absolute folder; ignored";
        const std::size_t first = warnings.find(warning);
        EXPECT_NE(first, std::string::npos) << warnings;
        EXPECT_EQ(warnings.find(warning, first + 1), std::string::npos) << "warned once";
    }
}

// An installed tree keeps its files in a folder beside the executable's
// (bin/../share/lorrimax); the layout names it relative to the executable, so
// the tree can move.  A build tree has no such folder and keeps its files
// beside the executable.
TEST_F(FileSystemTest, InstalledLayoutFolderComesBeforeTheExecutableFolder)
{
    // Both settings outlive a test, so both are cleared even when an assertion returns early.
    struct Reset
    {
        ~Reset()
        {
            rare::SetInstallDirProvider(nullptr);
            rare::SetInstalledLayout(String());
        }
    } reset;
    const String exeFolder = rare::ExecutableFolder();
    ASSERT_FALSE(exeFolder.IsEmpty());
    // The scratch folder, said from the executable's folder.
    std::string up;
    // Each slash in the executable's folder stands for one level up to the root. With an
    // executable in /a/b and a scratch folder /t/s the layout becomes "../../t/s/share/lmx";
    // substr drops the leading slash that would otherwise be doubled.
    for (const char16_t c : exeFolder.View())
        if (c == u'/')
            up += "../";
    const String layout = S(up + At("share/lmx").substr(1));

    rare::SetInstalledLayout(layout);
    EXPECT_EQ(rare::InstallFile(u"x.rcc"), rare::JoinPath(exeFolder, u"x.rcc"))
        << "a layout folder that does not exist is passed over";
    MakeFolder("share");
    MakeFolder("share/lmx");
    EXPECT_EQ(rare::InstallFile(u"manual/index.html"), PathOf("share/lmx/manual/index.html"))
        << "the layout's folder, its '..' folded";
    MakeFolder("install");
    rare::SetInstallDirProvider([this] { return PathOf("install"); });
    EXPECT_EQ(rare::InstallFile(u"x.rcc"), PathOf("install/x.rcc")) << "InstallDir wins";
    rare::SetInstallDirProvider([] { return String(u"relative"); });
    // The relative folder draws a warning here too; capturing it keeps it out of the test's
    // output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(rare::InstallFile(u"x.rcc"), PathOf("share/lmx/x.rcc"))
        << "an ignored InstallDir falls back to the layout";
    testing::internal::GetCapturedStderr();
}

TEST(ErrorText, NamesTheErrorNumber)
{
    EXPECT_EQ(rare::ErrorText(ENOENT), String(u"No such file or directory"));
    // ErrorReport takes no argument and reads errno, so the value is set directly before the call.
    errno = EACCES;
    EXPECT_EQ(rare::ErrorReport(),
              String(u"errno     : ") + S(std::to_string(EACCES)) + u" - Permission denied");
}

} // namespace
