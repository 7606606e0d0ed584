// Merging everything into one side and saving it must give the other file,
// byte for byte, on real comparisons made by the diff program; undoing
// everything and saving must give the side's own file back.
//
// The case to watch: a file without a final line feed whose last line is
// not in the model's last row (a run of lines only the other file has
// comes after it).  That line keeps its missing line feed, as no line of
// its side follows it.  The fixtures must hold that case.

#include "src/engine/edit/SaveSide.h"

#include "MergeEverything.h"
#include "ScratchFolder.h"
#include "SessionFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace lmx;
using lmxtest::ReadText;
using lmxtest::ScratchFolder;

std::string SavedSide(const TextComparisonJob &job, int side, const ScratchFolder &folder)
{
    const std::string path = folder / "saved.txt";
    EXPECT_EQ(SaveSide(job, side, rare::String(path)), ResultCode::Done);
    return ReadText(path);
}

// Merges every difference into `target` the way the commands do (copy a
// changed or other-side-only block, delete a block only target has), saves
// it, and checks the bytes; then undoes everything and checks the unedited
// save again.  Answers whether the file merged from lacks its final line
// feed while the model's last row holds none of its lines.
bool CheckMergeInto(int target, const std::string &left, const std::string &right,
                    const ScratchFolder &folder)
{
    const int source = OtherSide(target);
    auto compared = std::make_unique<TextComparisonJob>(rare::String(left), rare::String(right),
                                                        ComparisonSettings{});
    EXPECT_EQ(compared->Run(), ResultCode::Done);
    ComparisonSession session;
    TextComparisonJob &job = *test::Adopt(session, std::move(compared));
    const std::string files[SideCount] = {ReadText(left), "", ReadText(right)};
    const RowKind lastKind =
        job.ItemCount() > 0 ? job.ItemAt(job.ItemCount() - 1)->kind : RowKind::Same;
    const bool unterminatedInside =
        !files[source].empty() && files[source].back() != '\n' && !test::HasLine(lastKind, source);
    const std::string &unedited = files[target];
    EXPECT_EQ(SavedSide(job, target, folder), unedited) << "unedited";
    EXPECT_EQ(SavedSide(job, MergeSide, folder), "");

    const int actions = test::MergeEverything(session, job, target);
    EXPECT_GE(actions, 0);
    EXPECT_EQ(session.DifferenceCount(), 0);
    EXPECT_EQ(job.CountDifferences(), 0);
    EXPECT_EQ(SavedSide(job, target, folder), files[source]) << "merged";

    while (session.CanUndo())
        EXPECT_TRUE(session.Undo());
    if (actions <= UndoStack::UndoLimit) {
        EXPECT_EQ(SavedSide(job, target, folder), unedited) << "all undone";
    }
    return unterminatedInside;
}

TEST(MergeInvariant, RealFilePairs)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::filesystem::path data = std::filesystem::path(LMX_TEST_DATA) / "merge";
    int pairs = 0, unterminatedInside = 0;
    for (const auto &entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().extension() != ".left")
            continue;
        const std::string left = entry.path().string();
        const std::string right = entry.path().parent_path() / entry.path().stem() += ".right";
        for (int target : {LeftSide, RightSide}) {
            SCOPED_TRACE(testing::Message() << entry.path().stem() << " into side " << target);
            unterminatedInside += CheckMergeInto(target, left, right, folder);
        }
        ++pairs;
    }
    EXPECT_GE(pairs, 10);
    EXPECT_GE(unterminatedInside, 1) << "the fixtures include a file whose unterminated last "
                                        "line is followed by lines of the other file";
}

} // namespace
