/*
 * Checks the row edits that merging is built from: removing a line, showing the other side's line,
 * capturing and restoring a side, making new rows, and moving rows into and out of a model. The
 * tests call the edit functions directly, on single rows or on small models from BuildTextModel,
 * with no session or action around them. Sides are the indices 0, 1 and 2 for left, merge and
 * right, and a row's flags and versions are kept per side.
 */
#include "src/engine/edit/MergeEdit.h"

#include "TextModelBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace lmx;

constexpr RowKind R = RowKind::RightOnly, L = RowKind::LeftOnly, D = RowKind::Different,
                  S = RowKind::Same, X = RowKind::Removed;

TEST(MergeEdit, RemoveSideLineKinds)
{
    struct Case
    {
        RowKind before;
        RowKind afterLeft;  // removing side 0
        RowKind afterRight; // removing side 2
    };
    // A row without a line of its own on the side keeps its kind: removing
    // nothing must not turn a Removed row into a one-sided one.
    const Case cases[] = {{L, X, L}, {R, R, X}, {D, R, L}, {S, R, L}, {X, X, X}};
    // Read {D, R, L} as: a Different row that loses its left line becomes RightOnly, and one that
    // loses its right line becomes LeftOnly. Removing on the merge side is expected to keep the
    // kind in all five cases.
    for (const Case &c : cases) {
        for (int side : {LeftSide, MergeSide, RightSide}) {
            ResultItem row(c.before);
            // Both values are set beforehand so that the checks can tell a flag that was
            // overwritten from a version that was left alone.
            row.flags[side] = RowFlag::OtherLine;
            row.version[side] = 7;
            RemoveSideLine(row, side);
            const RowKind expected = side == LeftSide    ? c.afterLeft
                                     : side == RightSide ? c.afterRight
                                                         : c.before;
            EXPECT_EQ(row.kind, expected) << int(c.before) << " side " << side;
            EXPECT_EQ(row.flags[side], RowFlag::Removed);
            EXPECT_EQ(row.version[side], 7) << "the action stamps, not the edit";
        }
    }
}

TEST(MergeEdit, ShowOtherSideNeverLetsTwoSidesPointAtEachOther)
{
    for (int side : {LeftSide, MergeSide, RightSide}) {
        for (std::uint8_t otherFlags : {0, int(RowFlag::OtherLine), int(RowFlag::Removed)}) {
            ResultItem row(D);
            row.flags[OtherSide(side)] = otherFlags;
            ShowOtherSide(row, side);
            EXPECT_EQ(row.kind, S);
            // If the other side already shows this side's line, pointing back at it would leave
            // neither with a line to show. This side then keeps its own line, marked OwnLineEqual;
            // with other flags of 0 or Removed it gets OtherLine.
            EXPECT_EQ(row.flags[side],
                      otherFlags == RowFlag::OtherLine ? RowFlag::OwnLineEqual : RowFlag::OtherLine)
                << "side " << side << " other flags " << int(otherFlags);
        }
    }
}

TEST(MergeEdit, CaptureAndRestoreTouchOneSideOnly)
{
    ResultItem row(D);
    row.flags = {1, 2, 4};
    row.version = {5, 6, 7};
    // RestoreRowState is given no row, so the state has to know the row it came from, and that row
    // must still exist when it is restored.
    const RowState state = CaptureRowState(row, RightSide);
    ShowOtherSide(row, RightSide);
    row.version = {8, 8, 8};
    row.flags[LeftSide] = 0x10;
    RestoreRowState(state, RightSide);
    EXPECT_EQ(row.kind, D);
    // The right flag is back to 4 and the right version to 7, while the left flag 0x10 and the two
    // versions of 8, written after the capture, survive. The kind belongs to the whole row and is
    // restored as well.
    EXPECT_EQ(row.flags, (std::array<std::uint8_t, 3>{0x10, 2, 4}));
    EXPECT_EQ(row.version, (std::array<std::uint16_t, 3>{8, 8, 7}));
}

TEST(MergeEdit, NewRowsTakeTheLineTheSourceShows)
{
    auto job = test::BuildTextModel({{D, "left line\n", "right\r\n"}, {R, nullptr, "only\n"}});
    TextRow &pair = *job->RowAt(0);
    TextRow &rightOnly = *job->RowAt(1);
    // Gives the left line known segments, so the comparison below shows whether they travel with
    // the text.
    pair.SetSegments(LeftSide, SegmentArray(std::array<std::uint8_t, 2>{14, 0x80 | 15}.data(), 2));

    struct Case
    {
        const char *name;
        TextRow *source;
        int sourceSide, target;
        std::uint8_t sourceFlags;
        int shownSide; // whose line the new row gets; -1: no row
        RowKind kind;
    };
    // The expected kind is the side opposite the source: a line from the left gives RightOnly even
    // when it lands on the merge side, and one from the right gives LeftOnly. From the merge side
    // it follows the target.
    const Case cases[] = {
        {"left into right", &pair, 0, 2, 0, 0, R},
        {"right into left", &pair, 2, 0, 0, 2, L},
        {"left into merge", &pair, 0, 1, 0, 0, R},
        {"right into merge", &pair, 2, 1, 0, 2, L},
        // A line on the merge side lands on the side it is dropped on.
        {"merge into right", &pair, 1, 2, RowFlag::OtherLine, 0, R},
        {"left showing the right line", &pair, 0, 2, RowFlag::OtherLine, 2, R},
        {"removed line", &pair, 0, 2, RowFlag::Removed, -1, R},
        {"no line on the side", &rightOnly, 0, 2, 0, -1, R},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.source->flags[c.sourceSide] = c.sourceFlags;
        std::unique_ptr<TextRow> row = MakeCopiedRow(*c.source, c.sourceSide, c.target);
        // The cases share the two source rows, so the flag is cleared before the next one, and
        // ahead of the continue that would skip it.
        c.source->flags[c.sourceSide] = 0;
        if (c.shownSide < 0) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, c.kind);
        for (int side = 0; side < SideCount; ++side) {
            // Sides other than the target must stay empty: no text, zero length, no segments and
            // no flags.
            const bool target = side == c.target;
            EXPECT_EQ(row->Text(side), target ? c.source->Text(c.shownSide) : nullptr);
            EXPECT_EQ(row->Length(side), target ? c.source->Length(c.shownSide) : 0);
            EXPECT_TRUE(row->Segments(side) ==
                        (target ? c.source->Segments(c.shownSide) : SegmentArray()));
            EXPECT_EQ(row->flags[side], target ? RowFlag::Copied : 0);
            EXPECT_EQ(row->version[side], 0);
        }
    }

    // A move stays on its side, so one side is enough here; the new row differs from a copy in
    // carrying Moved instead of Copied.
    std::unique_ptr<TextRow> moved = MakeMovedRow(pair, RightSide);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->kind, R);
    EXPECT_EQ(moved->Text(RightSide), pair.Text(RightSide));
    EXPECT_EQ(moved->flags[RightSide], RowFlag::Moved);
}

TEST(MergeEdit, EmptyLineRow)
{
    for (int side : {LeftSide, MergeSide, RightSide})
        for (const LineEnd end : {LineEnd::Lf, LineEnd::CrLf}) {
            std::unique_ptr<TextRow> row = MakeEmptyLineRow(side, end);
            // The merge side has no kind of its own, so its empty row counts as RightOnly.
            EXPECT_EQ(row->kind, side == LeftSide ? L : R);
            EXPECT_EQ(row->Text(side), EmptyLineText(end));
            // The length leaves out the line end, so it is 0 for Lf and CrLf alike, though one
            // segment still stands for it.
            EXPECT_EQ(row->Length(side), 0);
            ASSERT_EQ(row->Segments(side).Count(), 1);
            EXPECT_EQ(row->Segments(side)[0], Segment::LineEnd);
            EXPECT_EQ(row->flags[side], RowFlag::InsertedEmpty);
        }
}

TEST(MergeEdit, InsertAndEraseRowsHandOwnershipOver)
{
    auto job = test::BuildTextModel({{S, "a\n", "a\n"}, {S, "b\n", "b\n"}});
    ResultItem *first = job->ItemAt(0);
    std::vector<std::unique_ptr<ResultItem>> rows;
    rows.push_back(MakeEmptyLineRow(LeftSide, LineEnd::Lf));
    rows.push_back(MakeEmptyLineRow(LeftSide, LineEnd::CrLf));
    // Noted before the vector is moved from, to prove later that the very same object goes in and
    // comes back.
    ResultItem *inserted = rows[0].get();

    // The new rows take places 1 and 2 and push the old second row to 3, which makes 2 + 2 = 4
    // items.
    InsertRows(*job, 1, std::move(rows));
    ASSERT_EQ(job->ItemCount(), 4);
    EXPECT_EQ(job->ItemAt(0), first);
    EXPECT_EQ(job->ItemAt(1), inserted);
    std::vector<std::unique_ptr<ResultItem>> back = EraseRows(*job, 1, 2);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].get(), inserted);
    EXPECT_EQ(job->ItemCount(), 2);

    // The model is back to two rows, so index 99 is cut down to 2.
    InsertRows(*job, 99, std::move(back)); // past the end: appended
    EXPECT_EQ(job->ItemAt(2), inserted);
}

} // namespace
