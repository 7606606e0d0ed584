// Merging everything into one side and saving it must give the other file,
// byte for byte, on real comparisons made by the diff program.
//
// Saving writes a line feed after a line without one unless the line is in
// the model's last row.  So the one predicted difference is: when the file
// merged from lacks its final line feed and the model's last row holds no
// line of that file (a run of lines only the other file has comes after
// it), the saved file ends with that last line plus a line feed.  The
// comparison puts the lines of the file without a final line feed last
// where it can (the final line-feed adjustment), so this happens only where
// that adjustment does not apply.  The same rule gives the prediction for
// saving an unedited side.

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

// The saved bytes predicted for a side that shows exactly the lines of
// `file`, when the model's last row has a line of that file or not.
std::string Predicted(const std::string &file, bool lastRowHasLine)
{
    if (file.empty() || file.back() == '\n' || lastRowHasLine)
        return file;
    return file + "\n";
}

std::string SavedSide(const TextComparisonJob &job, int side, const ScratchFolder &folder)
{
    const std::string path = folder / "saved.txt";
    EXPECT_EQ(SaveSide(job, side, rare::String(path)), ResultCode::Done);
    return ReadText(path);
}

// Merges every difference into `target` the way the commands do (copy a
// changed or other-side-only block, delete a block only target has), saves
// it, and checks the bytes; then undoes everything and checks the unedited
// save again.  Answers whether the predicted extra line feed was involved.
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
    const bool lastHas[SideCount] = {test::HasLine(lastKind, LeftSide), false,
                                     test::HasLine(lastKind, RightSide)};
    const std::string unedited = Predicted(files[target], job.ItemCount() == 0 || lastHas[target]);
    EXPECT_EQ(SavedSide(job, target, folder), unedited) << "unedited";
    EXPECT_EQ(SavedSide(job, MergeSide, folder), "");

    const int actions = test::MergeEverything(session, job, target);
    EXPECT_GE(actions, 0);
    EXPECT_EQ(session.DifferenceCount(), 0);
    EXPECT_EQ(job.CountDifferences(), 0);
    const std::string merged = Predicted(files[source], job.ItemCount() == 0 || lastHas[source]);
    EXPECT_EQ(SavedSide(job, target, folder), merged) << "merged";

    while (session.CanUndo())
        EXPECT_TRUE(session.Undo());
    if (actions <= UndoStack::UndoLimit) {
        EXPECT_EQ(SavedSide(job, target, folder), unedited) << "all undone";
    }
    return merged != files[source];
}

TEST(MergeInvariant, RealFilePairs)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::filesystem::path data = std::filesystem::path(LMX_TEST_DATA) / "merge";
    int pairs = 0, extraLineFeeds = 0;
    for (const auto &entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().extension() != ".left")
            continue;
        const std::string left = entry.path().string();
        const std::string right = entry.path().parent_path() / entry.path().stem() += ".right";
        for (int target : {LeftSide, RightSide}) {
            SCOPED_TRACE(testing::Message() << entry.path().stem() << " into side " << target);
            extraLineFeeds += CheckMergeInto(target, left, right, folder);
        }
        ++pairs;
    }
    EXPECT_GE(pairs, 10);
    EXPECT_GE(extraLineFeeds, 1) << "the fixtures include the predicted line-feed case";
}

} // namespace
