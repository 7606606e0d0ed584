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

TEST(TrashFileOperations, RecycleMovesToTheTrashAndMissingCountsAsDeleted)
{
    lmxtest::ScratchFolder scratch;
    const std::string home = scratch / "home";
    QDir().mkpath(QString::fromStdString(home));
    lmxtest::ScopedEnv data("XDG_DATA_HOME", home);
    lmxtest::ScopedEnv homeVariable("HOME", home);
    lmxtest::WriteText(scratch / "doomed.txt", "x");
    QDir().mkpath(QString::fromStdString(scratch / "tree/sub"));

    lmx::TrashFileOperations operations;
    EXPECT_TRUE(operations.Recycle(scratch / "doomed.txt", 0));
    EXPECT_TRUE(operations.Recycle(scratch / "tree", 0));
    EXPECT_FALSE(lmx::EntryExists(scratch / "doomed.txt"));
    EXPECT_FALSE(lmx::EntryExists(scratch / "tree"));
    EXPECT_EQ(TrashedNames(home), (QStringList{"doomed.txt", "tree"}));
    EXPECT_TRUE(operations.Recycle(scratch / "never-there", 0));
}

} // namespace

namespace {

TEST(TrashFileOperations, NameThatIsNotTextIsDeletedNotItsLookalike)
{
    // "x\xe9" (a Latin-1 name) reads as "x\ufffd", which is how the file
    // "x\xef\xbf\xbd" spells itself: the trash must never take the other one.
    lmxtest::ScratchFolder scratch;
    const std::string home = scratch / "home";
    QDir().mkpath(QString::fromStdString(home));
    lmxtest::ScopedEnv data("XDG_DATA_HOME", home);
    lmxtest::ScopedEnv homeVariable("HOME", home);
    lmxtest::WriteText(scratch / "x\xe9", "doomed");
    lmxtest::WriteText(scratch / "x\xef\xbf\xbd", "kept");

    lmx::TrashFileOperations operations;
    EXPECT_TRUE(operations.Recycle(scratch / "x\xe9", 0));
    EXPECT_FALSE(lmx::EntryExists(scratch / "x\xe9"));
    EXPECT_TRUE(lmx::EntryExists(scratch / "x\xef\xbf\xbd"));
}

} // namespace
