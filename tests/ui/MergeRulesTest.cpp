// The enabling rules of the file window's merge and save commands, by table:
// for each situation (state, the current row's kind, the current side, the
// writable and the modified sides) the commands that apply.
#include "src/ui/text/MergeRules.h"
#include "src/ui/shell/CommandId.h"

#include <QTest>

#include <algorithm>

using namespace lmx;

// Tests the rules as plain functions of a situation, with no window involved. For each table row,
// EnabledIds puts every id in the list of commands to the rules and collects those that apply, and
// the result must equal the row's list exactly, so a command too many fails just as one too few
// does. Two smaller tests cover when a side is writable and where a line may be dropped. The
// declaration here lets a situation be a column of test data.
Q_DECLARE_METATYPE(lmx::MergeSituation)

namespace {

// Only the ids listed here are checked, so a new merge or save command has to be added by hand or
// its rule goes untested.
constexpr int MergeAndSaveIds[] = {
    ID_COPY_LINE_LEFT,    ID_COPY_LINE_RIGHT, ID_DELETE_LINE,       ID_COPY_BLOCK_LEFT,
    ID_COPY_BLOCK_RIGHT,  ID_DELETE_BLOCK,    ID_REPLACE_LEFT_FILE, ID_REPLACE_RIGHT_FILE,
    ID_INSERT_EMPTY_LINE, ID_FILE_SAVE,       ID_FILE_SAVE_AS,      ID_SAVE_ALL,
};

// The entries stand in the order left, merge, right. {false, true, true} is thus a read-only left
// side, which the row names call side 0; the right side is side 2.
const std::array<bool, SideCount> All{true, true, true};
const std::array<bool, SideCount> None{false, false, false};

// Builds a situation whose comparison is finished. A kind of nullopt means that there is no
// current row.
MergeSituation Compared(std::optional<RowKind> kind, int side,
                        std::array<bool, SideCount> writable = All,
                        std::array<bool, SideCount> modified = None)
{
    return MergeSituation{true, kind, side, writable, modified};
}

// The ids of every command that applies.
QList<int> EnabledIds(const MergeSituation &s)
{
    QList<int> ids;
    for (const int id : MergeAndSaveIds) {
        // An empty answer means that this function has no rule for the id, which is not the same
        // as false, a rule that says no. Only then are the save rules asked.
        std::optional<bool> enabled = MergeCommandEnabled(id, s);
        if (!enabled)
            enabled = SaveCommandEnabled(id, s);
        // Stops the whole run, since counting an id without a rule as disabled would hide the gap.
        if (!enabled)
            qFatal("command %d has no rule", id);
        if (*enabled)
            ids.append(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The commands that apply on every compared row with every side writable.
const QList<int> Always{ID_REPLACE_LEFT_FILE, ID_REPLACE_RIGHT_FILE, ID_INSERT_EMPTY_LINE,
                        ID_FILE_SAVE_AS};

QList<int> AlwaysAnd(QList<int> more)
{
    more.append(Always);
    std::sort(more.begin(), more.end());
    return more;
}

} // namespace

class MergeRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void commandsBySituation_data()
    {
        QTest::addColumn<MergeSituation>("situation");
        QTest::addColumn<QList<int>>("enabled");
        const QList<int> copyRight{ID_COPY_LINE_RIGHT, ID_COPY_BLOCK_RIGHT};
        const QList<int> copyLeft{ID_COPY_LINE_LEFT, ID_COPY_BLOCK_LEFT};
        const QList<int> remove{ID_DELETE_LINE, ID_DELETE_BLOCK};

        QTest::newRow("nothing compared") << MergeSituation{} << QList<int>();
        // Every side is writable and modified and the row differs, yet not even saving applies:
        // until the comparison is finished, nothing else counts.
        QTest::newRow("comparing, sides modified before")
            << MergeSituation{false, RowKind::Different, LeftSide, All, All} << QList<int>();
        // Without a current row there is nothing to copy or delete, but the commands that need no
        // line still apply.
        QTest::newRow("compared, no rows") << Compared(std::nullopt, LeftSide) << AlwaysAnd({});

        // Kinds by side, every side writable.
        QTest::newRow("LeftOnly, side 0")
            << Compared(RowKind::LeftOnly, LeftSide) << AlwaysAnd(copyRight + remove);
        // Deleting needs a line on the current side, and the right side has none here. Copying
        // goes by the row's kind, so it applies whichever side is current.
        QTest::newRow("LeftOnly, side 2")
            << Compared(RowKind::LeftOnly, RightSide) << AlwaysAnd(copyRight);
        QTest::newRow("RightOnly, side 0")
            << Compared(RowKind::RightOnly, LeftSide) << AlwaysAnd(copyLeft);
        QTest::newRow("RightOnly, side 2")
            << Compared(RowKind::RightOnly, RightSide) << AlwaysAnd(copyLeft + remove);
        QTest::newRow("Different, side 0")
            << Compared(RowKind::Different, LeftSide) << AlwaysAnd(copyLeft + copyRight + remove);
        QTest::newRow("Different, side 2")
            << Compared(RowKind::Different, RightSide) << AlwaysAnd(copyLeft + copyRight + remove);
        // Both sides already hold the same line, so neither copy applies, but the current side's
        // line can still be deleted.
        QTest::newRow("Same, side 0") << Compared(RowKind::Same, LeftSide) << AlwaysAnd(remove);
        QTest::newRow("Same, side 2") << Compared(RowKind::Same, RightSide) << AlwaysAnd(remove);
        QTest::newRow("Removed, side 0") << Compared(RowKind::Removed, LeftSide) << AlwaysAnd({});
        // The merge side has no line of its own on any row.
        QTest::newRow("Different, merge side")
            << Compared(RowKind::Different, MergeSide) << AlwaysAnd(copyLeft + copyRight);
        // With equal lines there is nothing to copy, and the merge side has nothing to delete, so
        // only the common commands remain.
        QTest::newRow("Same, merge side") << Compared(RowKind::Same, MergeSide) << AlwaysAnd({});

        // A side that may not change: nothing that changes it applies.
        QTest::newRow("Different, side 0 read-only, current side 0")
            << Compared(RowKind::Different, LeftSide, {false, true, true})
            << QList<int>{ID_COPY_LINE_RIGHT, ID_COPY_BLOCK_RIGHT, ID_REPLACE_RIGHT_FILE,
                          ID_FILE_SAVE_AS};
        // Compared with the row above, only the current side differs. The right side is writable,
        // so deleting and inserting come back; copying to the left and replacing the left file
        // stay out.
        QTest::newRow("Different, side 0 read-only, current side 2")
            << Compared(RowKind::Different, RightSide, {false, true, true})
            << QList<int>{ID_COPY_LINE_RIGHT, ID_DELETE_LINE,        ID_COPY_BLOCK_RIGHT,
                          ID_DELETE_BLOCK,    ID_REPLACE_RIGHT_FILE, ID_INSERT_EMPTY_LINE,
                          ID_FILE_SAVE_AS};
        QTest::newRow("Different, side 2 read-only, current side 2")
            << Compared(RowKind::Different, RightSide, {true, true, false})
            << QList<int>{ID_COPY_LINE_LEFT, ID_COPY_BLOCK_LEFT, ID_REPLACE_LEFT_FILE,
                          ID_FILE_SAVE_AS};
        // The copy to the right is lost to the read-only target, while deleting remains because it
        // changes the left side.
        QTest::newRow("LeftOnly, side 2 read-only")
            << Compared(RowKind::LeftOnly, LeftSide, {true, true, false})
            << QList<int>{ID_DELETE_LINE, ID_DELETE_BLOCK, ID_REPLACE_LEFT_FILE,
                          ID_INSERT_EMPTY_LINE, ID_FILE_SAVE_AS};
        // The merge side is still writable, which is enough for inserting an empty line; each copy
        // and each replacement would change a read-only side.
        QTest::newRow("both read-only, merge side current")
            << Compared(RowKind::Different, MergeSide, {false, true, false})
            << QList<int>{ID_INSERT_EMPTY_LINE, ID_FILE_SAVE_AS};

        // Saving: the current side modified, any side modified.
        QTest::newRow("side 0 modified, current side 0")
            << Compared(RowKind::Same, LeftSide, All, {true, false, false})
            << AlwaysAnd(remove + QList<int>{ID_FILE_SAVE, ID_SAVE_ALL});
        // Save looks at the current side, which is unchanged here, and Save All at any side, so
        // only Save All joins the list.
        QTest::newRow("side 0 modified, current side 2")
            << Compared(RowKind::Same, RightSide, All, {true, false, false})
            << AlwaysAnd(remove + QList<int>{ID_SAVE_ALL});
        QTest::newRow("merge side modified, current merge side")
            << Compared(RowKind::Same, MergeSide, All, {false, true, false})
            << AlwaysAnd({ID_FILE_SAVE, ID_SAVE_ALL});
    }
    void commandsBySituation()
    {
        QFETCH(MergeSituation, situation);
        QFETCH(QList<int>, enabled);
        // The rows list their ids in reading order, while EnabledIds returns them sorted, so the
        // expected list has to be sorted before the two are compared.
        std::sort(enabled.begin(), enabled.end());
        QCOMPARE(EnabledIds(situation), enabled);
    }

    void writableSides_data()
    {
        QTest::addColumn<bool>("hasModel");
        QTest::addColumn<bool>("allowReadOnly");
        QTest::addColumn<bool>("readOnlyAtLoad");
        QTest::addColumn<bool>("writable");
        // Without a model the answer is no even though AllowReadOnly is on, so that setting cannot
        // make an empty side writable.
        QTest::newRow("no model") << false << true << false << false;
        QTest::newRow("writable file") << true << false << false << true;
        QTest::newRow("read-only file") << true << false << true << false;
        QTest::newRow("read-only file, AllowReadOnly") << true << true << true << true;
    }
    void writableSides()
    {
        QFETCH(bool, hasModel);
        QFETCH(bool, allowReadOnly);
        QFETCH(bool, readOnlyAtLoad);
        QFETCH(bool, writable);
        QCOMPARE(IsSideWritable(hasModel, allowReadOnly, readOnlyAtLoad), writable);
    }

    void dropTargets()
    {
        // A drop needs a line on the current side and a writable target.
        const MergeSituation left = Compared(RowKind::LeftOnly, LeftSide, {true, true, false});
        QVERIFY(CanDropOn(left, LeftSide));
        QVERIFY(CanDropOn(left, MergeSide));
        // The row and its line are the same as in the two checks above; only the read-only target
        // makes the difference.
        QVERIFY(!CanDropOn(left, RightSide));
        // Here the target is writable but the current side has nothing to drag: a RightOnly row
        // has no line on the left. In the next two checks the merge side has no line, and then
        // there is no row.
        QVERIFY(!CanDropOn(Compared(RowKind::RightOnly, LeftSide), RightSide));
        QVERIFY(!CanDropOn(Compared(RowKind::Same, MergeSide), LeftSide));
        QVERIFY(!CanDropOn(Compared(std::nullopt, LeftSide), LeftSide));
    }
};

QTEST_MAIN(MergeRulesTest)
#include "MergeRulesTest.moc"
