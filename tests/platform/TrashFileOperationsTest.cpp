#include "src/platform/TrashFileOperations.h"

#include "tests/engine/ScratchFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The names under the trash's "files" folder of data home `dataHome`.
QStringList TrashedNames(const std::string &dataHome)
{
    return QDir(QString::fromStdString(dataHome + "/Trash/files"))
        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

// A scratch folder whose "home" stands as the user's home and data home for
// the test's length, so that the trash is the scratch folder's own.
struct ScratchHome : lmxtest::ScratchFolder
{
    ScratchHome() { QDir().mkpath(QString::fromStdString(home)); }

    const std::string home = *this / "home";
    const lmxtest::ScopedEnv data{"XDG_DATA_HOME", home};
    const lmxtest::ScopedEnv homeVariable{"HOME", home};
};

TEST(TrashFileOperations, RecycleMovesToTheTrashAndMissingCountsAsDeleted)
{
    const ScratchHome scratch;
    lmxtest::WriteText(scratch / "doomed.txt", "x");
    QDir().mkpath(QString::fromStdString(scratch / "tree/sub"));

    lmx::TrashFileOperations operations;
    EXPECT_TRUE(operations.Recycle(scratch / "doomed.txt", 0));
    EXPECT_TRUE(operations.Recycle(scratch / "tree", 0));
    EXPECT_FALSE(lmx::EntryExists(scratch / "doomed.txt"));
    EXPECT_FALSE(lmx::EntryExists(scratch / "tree"));
    EXPECT_EQ(TrashedNames(scratch.home), (QStringList{"doomed.txt", "tree"}));
    EXPECT_TRUE(operations.Recycle(scratch / "never-there", 0));
}

TEST(TrashFileOperations, NameThatIsNotTextIsDeletedNotItsLookalike)
{
    // "x\xe9" (a Latin-1 name) reads as "x\ufffd", which is how the file
    // "x\xef\xbf\xbd" spells itself: the trash must never take the other one.
    const ScratchHome scratch;
    lmxtest::WriteText(scratch / "x\xe9", "doomed");
    lmxtest::WriteText(scratch / "x\xef\xbf\xbd", "kept");

    lmx::TrashFileOperations operations;
    EXPECT_TRUE(operations.Recycle(scratch / "x\xe9", 0));
    EXPECT_FALSE(lmx::EntryExists(scratch / "x\xe9"));
    EXPECT_TRUE(lmx::EntryExists(scratch / "x\xef\xbf\xbd"));
}

} // namespace
