#include "src/engine/report/FolderReport.h"
#include "rare/Resources.h"
#include "src/engine/folder/FolderItem.h"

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
                                  {2040, u"different contents"}});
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
        {0, 0, u"", u""},
    };
    for (const Case &c : table) {
        FolderItem row(RowKind::Different);
        row.marks = {c.left, 0, c.right};
        EXPECT_EQ(DifferenceNote(row, LeftSide), String(c.leftNote));
        EXPECT_EQ(DifferenceNote(row, RightSide), String(c.rightNote));
    }
}

} // namespace
} // namespace lmx
