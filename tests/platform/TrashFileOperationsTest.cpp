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

// An entry the trash cannot take ("x\xe9", a Latin-1 name, which Qt cannot
// name: it reads as "x\ufffd", how the file "x\xef\xbf\xbd" spells itself)
// is deleted for good only when the question says yes, and never its
// look-alike.  Without a question it stays.
TEST(TrashFileOperations, EntryTheTrashCannotTakeIsDeletedOnlyWhenAllowed)
{
    const struct
    {
        const char *name;
        bool ask;    // a question is given
        bool answer; // its answer
        bool deleted;
    } cases[] = {
        {"NoQuestion", false, false, false},
        {"AnsweredNo", true, false, false},
        {"AnsweredYes", true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchHome scratch;
        const std::string doomed = scratch / "x\xe9";
        lmxtest::WriteText(doomed, "doomed");
        lmxtest::WriteText(scratch / "x\xef\xbf\xbd", "kept");
        std::vector<std::string> asked;
        lmx::PermanentDeletionQuestion question;
        if (c.ask)
            question = [&asked, answer = c.answer](const std::string &path) {
                asked.push_back(path);
                return answer;
            };
        lmx::TrashFileOperations operations(nullptr, question);
        testing::internal::CaptureStderr();
        EXPECT_EQ(operations.Recycle(doomed, 0), c.deleted);
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lmx::EntryExists(doomed), !c.deleted);
        EXPECT_TRUE(lmx::EntryExists(scratch / "x\xef\xbf\xbd"));
        EXPECT_EQ(asked, c.ask ? std::vector<std::string>{doomed} : std::vector<std::string>{});
        EXPECT_EQ(warnings.find("cannot go to the trash") != std::string::npos, !c.deleted);
        EXPECT_TRUE(TrashedNames(scratch.home).isEmpty());
    }
}

} // namespace
