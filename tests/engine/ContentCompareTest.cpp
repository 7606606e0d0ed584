/*
 * Runs the quick and the full content comparison on real files in a temporary tree and turns each
 * verdict into a short text that the tests compare. One table of sizes, links and unreadable
 * entries serves both functions, since without ignore options they must agree. A fixture then
 * replaces diff with a script that leaves a trace, which shows when the full comparison starts it
 * and what becomes of the verdict when it fails.
 */
#include "src/engine/folder/ContentCompare.h"

#include "rare/FileSystem.h"
#include "src/engine/job/ComparisonSettings.h"
#include "tests/engine/FolderTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace lmx {
namespace {

using test::FolderTree;

// Counts the entries of this process's descriptor folder on Linux. Reading the folder takes a
// descriptor of its own, but it does so in every call, so two counts can still be compared.
int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// A verdict as "same", "differs", "left unreadable", "right unreadable" or
// "both unreadable".
std::string Text(const ContentVerdict &verdict)
{
    if (verdict.unreadable[0] && verdict.unreadable[1])
        return "both unreadable";
    if (verdict.unreadable[0] || verdict.unreadable[1]) {
        // Checked here so that each case with one unreadable side also verifies the `differs`
        // flag, which the returned text would otherwise hide.
        EXPECT_TRUE(verdict.differs) << "unreadable is never the same";
        return verdict.unreadable[0] ? "left unreadable" : "right unreadable";
    }
    return verdict.differs ? "differs" : "same";
}

const ComparisonSettings ignoreAmount{BlankRule::IgnoreAmount};
const ComparisonSettings ignoreAll{BlankRule::IgnoreAll};

using Test = std::function<ContentVerdict(const std::string &, const std::string &)>;

// Files for both tests: sizes around a block, a pipe, dangling links.
void MakeFiles(const FolderTree &tree)
{
    const std::string block(4096, 'x');
    std::string changed = block + block;
    // Offset 5000 lies in the second block of 4096 bytes. The sizes and the first blocks are
    // equal, so a comparison that stopped after one block would wrongly report the same content.
    changed[5000] = 'y';
    tree.File("empty1");
    tree.File("empty2");
    tree.File("4096", block);
    tree.File("4097", block + "x");
    tree.File("8192", block + block);
    tree.File("8192b", changed);
    // Opening a pipe for reading normally blocks until a writer appears, so a comparison that
    // tried to read this entry would hang the test.
    mkfifo(tree.Path("pipe").c_str(), 0600);
    tree.Link("dangling", "nowhere");
    tree.Link("dangling2", "elsewhere");
}

void CheckTable(const Test &test)
{
    FolderTree tree;
    MakeFiles(tree);
    struct Case
    {
        const char *left, *right, *verdict;
    };
    const Case table[] = {
        {"empty1", "empty2", "same"},
        {"4096", "4097", "differs"},
        {"8192", "8192", "same"},
        {"8192", "8192b", "differs"},
        {"4096", "missing", "right unreadable"},
        {"missing", "4096", "left unreadable"},
        {"pipe", "pipe", "both unreadable"}, // not read: no wait for a writer
        {"dangling", "4096", "left unreadable"},
        {"dangling", "dangling2", "both unreadable"},
    };
    // Taken after the files are made and before the first comparison, so a difference at the end
    // comes from the compared function. The unreadable cases count too, as they leave through the
    // early exits.
    const int descriptors = OpenDescriptors();
    for (const Case &c : table) {
        EXPECT_EQ(Text(test(tree.Path(c.left), tree.Path(c.right))), c.verdict)
            << c.left << " against " << c.right;
    }
    EXPECT_EQ(OpenDescriptors(), descriptors) << "nothing is left open";
}

TEST(ContentCompare, QuickComparesBlocksAndNeverCallsTheUnreadableSame)
{
    CheckTable(QuickContentCompare);
}

TEST(ContentCompare, FullComparesLikeQuickWithoutIgnoreOptions)
{
    // The table calls a function of two paths, so the lambda supplies the default settings, under
    // which any differing byte counts.
    CheckTable([](const std::string &left, const std::string &right) {
        return FullContentCompare(left, right, ComparisonSettings());
    });
}

TEST(ContentCompare, UnreadableForThisUser)
{
    if (test::RunningAsRoot())
        GTEST_SKIP() << "modes do not bind the superuser (the command-line test drops to another "
                        "user)";
    FolderTree tree;
    tree.File("locked", "a");
    tree.File("open", "b");
    chmod(tree.Path("locked").c_str(), 0);
    // The locked file is on the left here and on the right in the next check, so the flags are
    // tested for both sides. The second check also shows that ignore options cannot turn an
    // unreadable file into an equal one.
    EXPECT_EQ(Text(QuickContentCompare(tree.Path("locked"), tree.Path("open"))), "left unreadable");
    EXPECT_EQ(Text(FullContentCompare(tree.Path("open"), tree.Path("locked"), ignoreAll)),
              "right unreadable");
}

TEST(ContentCompare, ReachesFilesBeyondPathMax)
{
    FolderTree tree;
    // With its slash each level adds 201 characters, so 25 levels come to 5025, more than the 4096
    // of PATH_MAX on Linux. The assertion below confirms that the limit really is passed.
    const std::string name(200, 'n');
    const std::string left = lmxtest::MakeDeepFolders(tree.Root(), name, 25, "f", "a b\n");
    tree.Folder("r");
    const std::string right = lmxtest::MakeDeepFolders(tree.Path("r"), name, 25, "f", "a  b\n");
    // Adds g beside f in the folder chain that already exists, so the path returned by the
    // previous call serves for both files.
    lmxtest::MakeDeepFolders(tree.Path("r"), name, 25, "g", "a b\n");
    ASSERT_GT(left.size(), std::size_t(PATH_MAX));
    EXPECT_EQ(Text(QuickContentCompare(left + "/f", right + "/g")), "same");
    EXPECT_EQ(Text(QuickContentCompare(left + "/f", right + "/f")), "differs");
    EXPECT_EQ(Text(FullContentCompare(left + "/f", right + "/f", {})), "differs");
    // diff too reaches them.
    EXPECT_EQ(Text(FullContentCompare(left + "/f", right + "/f", ignoreAmount)), "same");
}

// The full test runs diff only where an ignore option could make files
// with different bytes equal.  A stand-in diff notes each run and fails.
class FullContentCompareRuns : public testing::Test
{
protected:
    void SetUp() override
    {
        // Appends a line to `runs` each time it is started and exits with 2, the status by which
        // diff reports trouble. The file has to be made executable before it can stand in for
        // diff.
        tree_.File("install/diff", "#!/bin/sh\necho run >>" + tree_.Path("runs") + "\nexit 2\n");
        chmod(tree_.Path("install/diff").c_str(), 0700);
        // The provider is global and holds its own copy of the folder name. TearDown removes it so
        // that later tests find the real diff again.
        rare::SetInstallDirProvider(
            [install = tree_.Path("install")] { return rare::String(install); });
        tree_.File("a", "one two\n");
        tree_.File("a2", "one two\n");
        tree_.File("blanks", "one  two\n");
        tree_.File("other", "three\n");
    }
    void TearDown() override { rare::SetInstallDirProvider(nullptr); }

    std::string Compare(const char *left, const char *right, const ComparisonSettings &options)
    {
        return Text(FullContentCompare(tree_.Path(left), tree_.Path(right), options));
    }
    // The trace file stays once it is written, so a single check at the end of a test covers all
    // comparisons before it.
    bool DiffRan() const { return tree_.Exists("runs"); }

    FolderTree tree_;
};

TEST_F(FullContentCompareRuns, SameBytesAndPlainDifferencesNeedNoDiff)
{
    EXPECT_EQ(Compare("a", "a2", {}), "same");
    EXPECT_EQ(Compare("a", "blanks", {}), "differs");
    EXPECT_EQ(Compare("a", "a2", ignoreAmount), "same");
    // Ignore options alone are no reason to start diff: equal bytes stay equal under any of them,
    // so the byte comparison settles the matter.
    EXPECT_EQ(Compare("a", "a2", {BlankRule::Compare, true, true}), "same");
    EXPECT_FALSE(DiffRan());
}

TEST_F(FullContentCompareRuns, OtherBytesUnderIgnoreOptionsGoToDiff)
{
    // This diff fails: the files stay different, as their bytes are.
    EXPECT_EQ(Compare("a", "blanks", ignoreAmount), "differs");
    // Must be checked before the real diff is restored, because that one leaves no trace.
    EXPECT_TRUE(DiffRan());
    // The real one finds them equal but for the blanks.
    rare::SetInstallDirProvider(nullptr);
    EXPECT_EQ(Compare("a", "blanks", ignoreAmount), "same");
    EXPECT_EQ(Compare("a", "other", ignoreAmount), "differs");
    // A name that is not valid UTF-8 is reached all the same.
    tree_.File("x\xe9", "one   two\n");
    // The byte E9 would open a sequence of three bytes in UTF-8, but nothing follows it. The name
    // must therefore reach diff as raw bytes, without a conversion that replaces it.
    EXPECT_EQ(Compare("a", "x\xe9", ignoreAmount), "same");
}

} // namespace
} // namespace lmx
