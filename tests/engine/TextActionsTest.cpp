/*
 * Runs edit actions on small comparison models and checks rows, version stamps, difference counts
 * and saved text. A Command is plain data; MakeAction binds it to one session and its job, and
 * Perform executes the action and records it for undo. Tests capture the state before and after,
 * so that undo and redo can be compared with snapshots. The random test also keeps its own lists
 * of commands and states beside the session, and finally repeats the commands on a fresh model.
 * That needs new actions, since an action works on the job it was made with.
 */
#include "src/engine/edit/TextActions.h"
#include "src/engine/edit/SaveSide.h"
#include "src/engine/session/ComparisonSession.h"

#include "ScratchFolder.h"
#include "SessionFixture.h"
#include "TextModelBuilder.h"
#include "TextModelState.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace lmx;
using test::CaptureState;
using test::ModelState;

constexpr RowKind R = RowKind::RightOnly, L = RowKind::LeftOnly, D = RowKind::Different,
                  S = RowKind::Same;

// One user command, as the window would turn it into an action.
enum class Op { Delete, Copy, DropCopy, DropMove, InsertLine };

// Which fields count depends on op: a move reads only dropRow, because it stays on its own side,
// and an insert reads neither whole nor the drop fields. With whole set, the action takes the run
// of neighbouring rows of the same kind instead of one row.
struct Command
{
    Op op;
    int side; // acted on; the source side of a drop; the target of a copy
    int row;
    bool whole = false;
    int dropSide = 0;
    int dropRow = 0;
};

std::ostream &operator<<(std::ostream &os, const Command &c)
{
    return os << "op " << int(c.op) << " side " << c.side << " row " << c.row << " whole "
              << c.whole << " drop " << c.dropSide << ":" << c.dropRow;
}

// A drop copy and an insert are constructed directly, so a command of these kinds that does not
// apply can be refused only when it is performed.
std::unique_ptr<Action> MakeAction(const Command &c, ComparisonHost &host, TextComparisonJob &job)
{
    switch (c.op) {
    case Op::Delete:
        return ItemAction::Create<TextDeleteAction>(host, job, c.side, c.row, c.whole);
    case Op::Copy:
        return ItemAction::Create<TextCopyAction>(host, job, c.side, c.row, c.whole);
    case Op::DropCopy:
        return std::make_unique<TextDropCopyAction>(host, job, c.side, c.row, c.whole, c.dropSide,
                                                    c.dropRow);
    case Op::DropMove:
        return ItemAction::Create<TextDropMoveAction>(host, job, c.side, c.row, c.whole, c.dropRow);
    case Op::InsertLine:
        return std::make_unique<TextInsertLineAction>(host, job, c.side, c.row);
    }
    return nullptr;
}

// Rows 1 to 2 and 5 to 6 are the runs of two, so dropping either as a whole adds two rows. Row 3
// has no right line, rows 5 and 6 have no left line, and the merge side is empty. Only B ends in
// CR LF, and the last lines have no line end.
std::unique_ptr<TextComparisonJob> Model()
{
    return test::BuildTextModel({{S, "a\n", "a\n"},
                                 {D, "b\n", "B\r\n"},
                                 {D, "c\t c\n", "C\n"},
                                 {L, "x\n", nullptr},
                                 {S, "d\n", "d\n"},
                                 {R, nullptr, "y\n"},
                                 {R, nullptr, "z\n"},
                                 {S, "e", "e"}});
}

// Deletes and copies work within existing rows and add none, while drops, moves and inserts do add
// rows. The first group keeps the current side, set to 1 beforehand; the second goes to the side
// and row that received the lines. A drop row of 99 is cut to 8, the row count.
struct ActionCase
{
    const char *name;
    Command command;
    int descriptionId;
    int changedSide;
    int rowsAdded;
    int currentSide; // after execute and after redo
    int currentRow;
};

TEST(TextActions, ExecuteUndoRedoGiveBackEveryField)
{
    const ActionCase cases[] = {
        {"delete left line", {Op::Delete, 0, 1}, 2300, 0, 0, 1, 1},
        {"delete right difference", {Op::Delete, 2, 5, true}, 2301, 2, 0, 1, 5},
        {"delete a whole run of equal lines", {Op::Delete, 0, 0, true}, 2301, 0, 0, 1, 0},
        {"copy line to right", {Op::Copy, 2, 3}, 2304, 2, 0, 1, 3},
        {"copy difference to left", {Op::Copy, 0, 2, true}, 2303, 0, 0, 1, 2},
        {"copy right-only difference to left", {Op::Copy, 0, 6, true}, 2303, 0, 0, 1, 6},
        {"drop left line on the right", {Op::DropCopy, 0, 1, false, 2, 7}, 2304, 2, 1, 2, 7},
        {"drop right difference on the left", {Op::DropCopy, 2, 5, true, 0, 0}, 2303, 0, 2, 0, 0},
        {"drop past the end on the merge side",
         {Op::DropCopy, 0, 2, true, 1, 99},
         2305,
         1,
         2,
         1,
         8},
        {"move left line up", {Op::DropMove, 0, 3, false, 0, 0}, 2308, 0, 1, 0, 0},
        {"move right difference up", {Op::DropMove, 2, 6, true, 2, 2}, 2309, 2, 2, 2, 2},
        {"move a difference into itself", {Op::DropMove, 2, 5, true, 2, 6}, 2309, 2, 2, 2, 6},
        {"move a line to the end", {Op::DropMove, 0, 0, false, 0, 8}, 2308, 0, 1, 0, 8},
        {"insert after the last row", {Op::InsertLine, 0, 7}, 2310, 0, 1, 0, 8},
        {"insert on the merge side", {Op::InsertLine, 1, 2}, 2310, 1, 1, 1, 3},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        ComparisonSession host;
        TextComparisonJob *job = test::Adopt(host, Model());
        host.SetVersion(LeftSide, 3);
        host.SetVersion(RightSide, 5);
        // These calls use up the stamps 1 to 5, so the action's stamp must be 6, which differs
        // from the versions 3 and 5 set above.
        for (int stamp = 1; stamp <= 5; ++stamp)
            host.NewVersion(MergeSide); // stamps handed out before
        host.SetCurrentSide(1);
        const ModelState before = CaptureState(*job, host);

        ASSERT_TRUE(host.Perform(MakeAction(c.command, host, *job)));
        ASSERT_EQ(host.History().NextUndo()->DescriptionId(), c.descriptionId);
        const ModelState after = CaptureState(*job, host);
        // A move adds rows too: the moved lines get new rows, and the old rows stay in the model.
        EXPECT_EQ(job->ItemCount(), int(before.rows.size()) + c.rowsAdded);
        EXPECT_EQ(host.DifferenceCount(), job->CountDifferences()) << "counted by range";
        EXPECT_EQ(host.Version(c.changedSide), 6) << "a fresh stamp";
        EXPECT_EQ(host.CurrentSide(), c.currentSide);
        EXPECT_EQ(host.CurrentRow(), c.currentRow);
        EXPECT_NE(after, before);

        ASSERT_TRUE(host.Undo());
        EXPECT_EQ(CaptureState(*job, host), before);
        ASSERT_TRUE(host.Redo());
        EXPECT_EQ(CaptureState(*job, host), after);
        EXPECT_EQ(host.CurrentSide(), c.currentSide);
        EXPECT_EQ(host.CurrentRow(), c.currentRow);
        // The second undo shows that redo left the action able to restore everything once more.
        ASSERT_TRUE(host.Undo());
        EXPECT_EQ(CaptureState(*job, host), before);
    }
}

TEST(TextActions, DropsWithoutALineDoNotApply)
{
    ComparisonSession host;
    TextComparisonJob *job = test::Adopt(host, Model());
    const ModelState before = CaptureState(*job, host);
    // Row 5 has no left line; the merge side has no line yet.
    for (const Command &c :
         {Command{Op::DropCopy, 0, 5, true, 2, 0}, Command{Op::DropCopy, 1, 0, false, 0, 0},
          Command{Op::DropMove, 0, 5, false, 0, 0}}) {
        EXPECT_FALSE(host.Perform(MakeAction(c, host, *job))) << c;
        EXPECT_EQ(CaptureState(*job, host), before) << c;
    }
    // A refused action must not enter the history, or undo would try to take back something that
    // never happened.
    EXPECT_FALSE(host.CanUndo());
}

// A line copied into a side takes a line number there, whether the row shows
// the other side's line or a new row holds it, and the side's later lines
// move on by one; undo gives the old numbers back.
TEST(TextActions, CopiedLinesAreNumberedOnTheirNewSide)
{
    for (const Command &c :
         {Command{Op::Copy, RightSide, 3}, Command{Op::DropCopy, 0, 3, false, 2, 4}}) {
        SCOPED_TRACE(testing::Message() << c);
        ComparisonSession host;
        TextComparisonJob *job = test::Adopt(host, Model());
        // Line numbers count from 0 within a side: a, B and C come first, so d has number 3 on the
        // right.
        ASSERT_EQ(job->RowAt(4)->LineNo(RightSide), 3);
        ASSERT_TRUE(host.Perform(MakeAction(c, host, *job)));
        // A copy fills the right side of row 3 itself, while the drop puts a new row at 4. Either
        // way the copied line takes number 3, and d, one row further down, moves on to 4.
        const int copied = c.op == Op::Copy ? 3 : 4;
        EXPECT_EQ(job->RowAt(copied)->LineNo(RightSide), 3);
        EXPECT_EQ(job->RowAt(copied + 1)->LineNo(RightSide), 4) << "the next right line";
        ASSERT_TRUE(host.Undo());
        EXPECT_EQ(job->RowAt(3)->LineNo(RightSide), -1);
        EXPECT_EQ(job->RowAt(4)->LineNo(RightSide), 3);
    }
}

TEST(TextActions, HeldRowsFollowSwapsAndSaves)
{
    ComparisonSession host;
    TextComparisonJob *job = test::Adopt(host, Model());
    ASSERT_TRUE(host.Perform(MakeAction({Op::DropCopy, 0, 1, false, 2, 0}, host, *job)));
    // The pointer is kept to show that redo puts back this very row and not a new one made from
    // the text.
    const TextRow *copied = job->RowAt(0);
    ASSERT_EQ(copied->flags[RightSide], RowFlag::Copied);
    ASSERT_TRUE(host.Undo()); // the action holds the row now

    // The row is outside the model at this moment, so the swap and the save must reach it through
    // the history. Otherwise redo would bring it back with its old side and an outdated baseline.
    ASSERT_TRUE(host.SwapSides());
    host.MarkSideSaved(LeftSide);
    ASSERT_TRUE(host.Redo());
    ASSERT_EQ(job->RowAt(0), copied);
    EXPECT_EQ(copied->kind, L);
    EXPECT_EQ(copied->flags[LeftSide], RowFlag::Copied);
    EXPECT_EQ(copied->flags[RightSide], 0);
    // The new row at 0 pushed the source line from row 1 to row 2, and the swap put that line on
    // the right.
    EXPECT_EQ(copied->Text(LeftSide), job->RowAt(2)->Text(RightSide)) << "the old left line";
    EXPECT_EQ(copied->baselineVersion[LeftSide], 0) << "saved while held, with version 0";
    EXPECT_EQ(copied->version[LeftSide], host.Version(LeftSide));
    EXPECT_TRUE(host.IsSideModified(LeftSide)) << "the stamps moved with their side";
    EXPECT_EQ(host.History().NextUndo()->DescriptionId(), ActionText::CopyLineToLeft);
    EXPECT_EQ(host.DifferenceCount(), job->CountDifferences());
}

// A left file of CR LF lines against a right file of LF lines.
std::unique_ptr<TextComparisonJob> CrLfLeftModel()
{
    return test::BuildTextModel({{S, "a\r\n", "a\n"}, {S, "b\r\n", "b\n"}});
}

// An inserted empty line ends like the side's nearest line (the line it
// follows, else the one after it), so the saved file keeps one kind of line
// end where the file had one.
TEST(TextActions, AnInsertedLineTakesItsNeighboursLineEnd)
{
    // A case inserts after afterRow, where -1 means before the first row, and compares the whole
    // saved side. After right row 1 the line B gives CR LF; after row 3, which has no right line,
    // the search goes up to C and finds LF. After the final e, the saved text ends in two line
    // ends: one that e lacked and one for the new line.
    struct Case
    {
        const char *name;
        std::unique_ptr<TextComparisonJob> (*model)();
        int side;
        int afterRow;
        const char *saved;
    } cases[] = {
        {"LF file", Model, LeftSide, 0, "a\n\nb\nc\t c\nx\nd\ne"},
        {"after a CR LF line of a mixed file", Model, RightSide, 1, "a\nB\r\n\r\nC\nd\ny\nz\ne"},
        {"a row without a line there looks further up", Model, RightSide, 3,
         "a\nB\r\nC\n\nd\ny\nz\ne"},
        {"a last line without a line end tells nothing", Model, LeftSide, 7,
         "a\nb\nc\t c\nx\nd\ne\n\n"},
        {"CR LF file", CrLfLeftModel, LeftSide, 1, "a\r\nb\r\n\r\n"},
        {"before the first line the next line tells", CrLfLeftModel, LeftSide, -1,
         "\r\na\r\nb\r\n"},
        {"the empty merge side follows the left file", CrLfLeftModel, MergeSide, 0, "\r\n"},
    };
    lmxtest::ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ComparisonSession host;
        TextComparisonJob *job = test::Adopt(host, c.model());
        ASSERT_TRUE(host.Perform(MakeAction({Op::InsertLine, c.side, c.afterRow}, host, *job)));
        const std::string path = folder / "saved.txt";
        ASSERT_EQ(SaveSide(*job, c.side, rare::String(path)), ResultCode::Done);
        EXPECT_EQ(lmxtest::ReadText(path), c.saved);
    }
}

// A model of random rows; lines end in LF or CR LF, the last may have none.
std::vector<std::string> RandomLines(std::mt19937 &random, int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line = "l" + std::to_string(random() % 5);
        line += random() % 3 == 0 ? "\r\n" : "\n";
        lines.push_back(line);
    }
    // The use of back() needs at least one line, so count must not be 0.
    if (random() % 2)
        lines.back().erase(lines.back().find_first_of("\r\n"));
    return lines;
}

// The rows are given c_str pointers into left and right, so the strings are kept beside them and
// must not change once the rows are built. Moving the vectors is fine, as it leaves their strings
// in place.
struct RandomModel
{
    std::vector<std::string> left, right;
    std::vector<test::RowSpec> rows;
};

RandomModel MakeRandomModel(std::mt19937 &random)
{
    RandomModel m;
    const int count = 1 + random() % 25;
    std::vector<RowKind> kinds;
    // The kinds are drawn first because they decide how many lines a side needs: a right-only row
    // takes no left line, a left-only row no right line, and other rows take one from both.
    int lines[SideCount] = {};
    for (int i = 0; i < count; ++i) {
        const RowKind kind = RowKind(random() % 4);
        kinds.push_back(kind);
        lines[LeftSide] += kind != R;
        lines[RightSide] += kind != L;
    }
    // One line more than the rows need keeps the count above 0 when no row has a line on that
    // side.
    m.left = RandomLines(random, lines[LeftSide] + 1);
    m.right = RandomLines(random, lines[RightSide] + 1);
    int next[SideCount] = {};
    for (const RowKind kind : kinds)
        m.rows.push_back({kind, kind != R ? m.left[next[0]++].c_str() : nullptr,
                          kind != L ? m.right[next[2]++].c_str() : nullptr});
    return m;
}

Command RandomCommand(std::mt19937 &random, int rows)
{
    // The draws inside the braces run from left to right, so a seed gives the same commands each
    // time. The row count must be at least 1 for the modulo.
    Command c{Op(random() % 5), int(random() % 3), int(random() % rows), random() % 2 == 0};
    // For a copy, side is the target, and the merge side is left out.
    if (c.op == Op::Copy)
        c.side = random() % 2 ? LeftSide : RightSide;
    // Adding 1 or 2 modulo the three sides picks a side other than the source: from 2 it gives 0
    // or 1. A move is then set back to its own side.
    c.dropSide = (c.side + 1 + random() % 2) % SideCount;
    if (c.op == Op::DropMove)
        c.dropSide = c.side;
    // The row count itself is a valid target and means a drop after the last row.
    c.dropRow = int(random() % (rows + 1));
    return c;
}

// Random commands, undos and redos.  After every step the difference count
// must equal a full recount; every undo must give back exactly the state
// before the undone action and every redo the state after it, also after the
// sides were exchanged; in the end a fresh model that runs only the commands
// still in effect must reach the same rows.
TEST(TextActions, RandomSequenceMatchesItsReplay)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        const RandomModel model = MakeRandomModel(random);
        ComparisonSession host;
        TextComparisonJob *job = test::Adopt(host, test::BuildTextModel(model.rows));
        // Between steps, states has one entry more than applied, and states[inEffect] is the
        // current state. Entries beyond inEffect belong to undone commands that can still be
        // redone.
        std::vector<Command> applied; // every command pushed and not cut off
        std::vector<ModelState> states{CaptureState(*job, host)}; // states[k]: k in effect
        int inEffect = 0;
        for (int step = 0; step < 120; ++step) {
            // Of ten values two ask for an undo, one for a redo and seven for a new command, so
            // the history grows on the whole.
            const int choice = random() % 10;
            if (choice < 2) {
                const bool can = host.CanUndo();
                ASSERT_EQ(host.Undo(), can);
                if (can) {
                    ASSERT_EQ(CaptureState(*job, host), states[--inEffect]) << "undo " << step;
                }
            } else if (choice < 3) {
                const bool can = host.CanRedo();
                ASSERT_EQ(host.Redo(), can);
                if (can) {
                    ASSERT_EQ(CaptureState(*job, host), states[++inEffect]) << "redo " << step;
                }
            } else {
                // Using at least 1 keeps the modulo in RandomCommand from dividing by zero on an
                // empty model.
                const Command c = RandomCommand(random, std::max(job->ItemCount(), 1));
                host.SetCurrentSide(int(random() % 3));
                host.SetCurrentRow(c.row);
                const ModelState before = CaptureState(*job, host);
                // A refused command must leave the model unchanged and the redo steps in place, so
                // both lists keep their tails for a later redo.
                if (!host.Perform(MakeAction(c, host, *job))) {
                    ASSERT_EQ(CaptureState(*job, host), before) << c;
                    continue;
                }
                // A new command ends the chance to redo, so the lists are cut first. With three
                // commands recorded and one in effect, they shrink to 1 and 2 entries and then
                // grow to 2 and 3.
                applied.resize(inEffect);
                states.resize(inEffect + 1);
                applied.push_back(c);
                states.push_back(CaptureState(*job, host));
                ++inEffect;
            }
            ASSERT_EQ(host.DifferenceCount(), job->CountDifferences()) << "step " << step;
        }

        // After the window exchanged its sides, undo and redo walk the same
        // states with their sides exchanged.
        ASSERT_TRUE(host.SwapSides());
        // This goes back to the start, so actions executed before the swap are undone on exchanged
        // sides.
        for (; host.CanUndo(); --inEffect) {
            ASSERT_TRUE(host.Undo());
            ASSERT_EQ(CaptureState(*job, host), test::Swapped(states[inEffect - 1]))
                << "undo after swap, " << inEffect << " in effect";
        }
        // Redo runs past the point where the random steps stopped, through commands that were
        // still undone then. Afterwards inEffect equals the number of recorded commands, so the
        // replay below repeats the full list.
        for (; host.CanRedo(); ++inEffect) {
            ASSERT_TRUE(host.Redo());
            ASSERT_EQ(CaptureState(*job, host), test::Swapped(states[inEffect + 1]))
                << "redo after swap, " << inEffect << " in effect";
        }
        // The sides go back to their first order because the fresh session is never swapped.
        ASSERT_TRUE(host.SwapSides());

        ComparisonSession freshHost;
        TextComparisonJob *fresh = test::Adopt(freshHost, test::BuildTextModel(model.rows));
        // An executed action holds no row, so it may go at once.
        for (int i = 0; i < inEffect; ++i)
            ASSERT_TRUE(MakeAction(applied[i], freshHost, *fresh)->Execute()) << applied[i];
        EXPECT_EQ(CaptureState(*fresh, freshHost, false), CaptureState(*job, host, false));
    }
}

} // namespace
