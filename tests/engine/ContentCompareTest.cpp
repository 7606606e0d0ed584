#include "src/engine/folder/ContentCompare.h"
#include "tests/engine/FolderTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace lmx {
namespace {

using test::FolderTree;

int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

TEST(QuickContentCompare, ComparesBlocksAndCountsTheUnreadableAsEqual)
{
    FolderTree tree;
    const std::string block(4096, 'x');
    std::string changed = block + block;
    changed[5000] = 'y';
    tree.File("empty1");
    tree.File("empty2");
    tree.File("4096", block);
    tree.File("4097", block + "x");
    tree.File("8192", block + block);
    tree.File("8192b", changed);
    mkfifo(tree.Path("pipe").c_str(), 0600);
    struct Case
    {
        const char *left, *right;
        bool differs;
    };
    const Case table[] = {
        {"empty1", "empty2", false}, {"4096", "4097", true},     {"8192", "8192", false},
        {"8192", "8192b", true},     {"4096", "missing", false}, {"missing", "4096", false},
        {"pipe", "pipe", false}, // a pipe is not read: no wait for a writer
    };
    const int descriptors = OpenDescriptors();
    for (const Case &c : table) {
        EXPECT_EQ(QuickContentCompare(tree.Path(c.left), tree.Path(c.right)), c.differs)
            << c.left << " against " << c.right;
    }
    // Files just seen as regular files of one size.
    EXPECT_FALSE(QuickContentCompareSized(tree.Path("empty1"), tree.Path("empty2"), 0));
    EXPECT_FALSE(QuickContentCompareSized(tree.Path("8192"), tree.Path("8192"), 8192));
    EXPECT_TRUE(QuickContentCompareSized(tree.Path("8192"), tree.Path("8192b"), 8192));
    EXPECT_FALSE(QuickContentCompareSized(tree.Path("pipe"), tree.Path("pipe"), 10));
    EXPECT_EQ(OpenDescriptors(), descriptors) << "nothing is left open";
}

} // namespace
} // namespace lmx
