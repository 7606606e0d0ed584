#include "src/engine/report/FolderReport.h"
#include "rare/Resources.h"
#include "src/engine/folder/FolderComparisonJob.h"
#include "src/engine/folder/FolderItem.h"
#include "tests/engine/FolderTree.h"

#include <gtest/gtest.h>

namespace lmx {
namespace {

using rare::String;

class DifferenceNotes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rare::SetResourceStrings({{2034, u"hidden"},
                                  {2035, u"read-only"},
                                  {2036, u"newer"},
                                  {2037, u"older"},
                                  {2038, u"larger"},
                                  {2039, u"smaller"},
                                  {2040, u"different contents"},
                                  {2045, u"could not be read"}});
    }
    void TearDown() override { rare::SetResourceStrings({}); }
};

TEST_F(DifferenceNotes, NameEachSideInTheWindowsOrder)
{
    struct Case
    {
        std::uint8_t left, right;
        const char16_t *leftNote, *rightNote;
    };
    const Case table[] = {
        {MarkNewer | MarkLarger | MarkContent, MarkContent, u"(newer, larger, different contents)",
         u"(older, smaller, different contents)"},
        {MarkHidden | MarkReadOnly, MarkNewer, u"(hidden, read-only, older)", u"(newer)"},
        {0, MarkLarger, u"(smaller)", u"(larger)"},
        {MarkNewer | MarkUnreadable, MarkUnreadable, u"(newer, could not be read)",
         u"(older, could not be read)"},
        {0, 0, u"", u""},
    };
    for (const Case &c : table) {
        FolderItem row(RowKind::Different);
        row.marks = {c.left, 0, c.right};
        EXPECT_EQ(DifferenceNote(row, LeftSide), String(c.leftNote));
        EXPECT_EQ(DifferenceNote(row, RightSide), String(c.rightNote));
    }
}

TEST(FolderReport, RecursiveReportGoesToTheBottomOfADeepTree)
{
    constexpr int depth = 2100;
    test::FolderTree tree;
    tree.Folder("l");
    tree.Folder("r");
    lmxtest::MakeDeepFolders(tree.Path("l"), "d", depth, "f", "a");
    lmxtest::MakeDeepFolders(tree.Path("r"), "d", depth, "f", "bb");
    FolderSettings settings;
    settings.compareDate = false; // the folders are made at different moments
    FolderComparisonJob job(lmxtest::S(tree.Path("l")), lmxtest::S(tree.Path("r")), {}, settings);
    FolderComparator comparator(settings, {});
    comparator.RememberFolderVerdicts();
    ASSERT_EQ(job.RunWith(comparator), ResultCode::Done);
    FolderReportOptions options;
    options.recursive = true;
    ASSERT_TRUE(WriteFolderReport(job, comparator, lmxtest::S(tree.Path("report.html")), options));

    const std::string page = tree.Read("report.html");
    std::string bottom = "d";
    for (int i = 1; i < depth; ++i)
        bottom += "/d";
    const std::size_t head = page.find("<B>" + bottom + "</B>");
    ASSERT_NE(head, std::string::npos) << "a table for the deepest level";
    EXPECT_NE(page.find(">f <SMALL>", head), std::string::npos) << "the differing file, noted";
    std::size_t heads = 0;
    const std::string levelHead = "<TD COLSPAN=\"2\"><B>";
    for (std::size_t at = page.find(levelHead); at != std::string::npos;
         at = page.find(levelHead, at + 1))
        ++heads;
    EXPECT_EQ(heads, std::size_t(depth)) << "one table per level below the top";
}

} // namespace
} // namespace lmx
