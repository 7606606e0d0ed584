// The drag rules of the comparison views by table: the start threshold, the
// drop row, the drop effect and the auto-scroll speed.
#include "src/ui/shell/DragRules.h"

#include <QTest>

using namespace lmx;

// Lets QVariant carry these structs, which addColumn and QFETCH need. The macro specialises a Qt
// template, so it stands outside the namespaces and takes qualified names.
Q_DECLARE_METATYPE(lmx::DropSituation)
Q_DECLARE_METATYPE(lmx::DropView)

namespace {

// 20 visible rows of 16 pixels (320 tall) at top row 10 of 100 rows.
DropView Scrolled(int top = 10)
{
    // The numbers depend on each other: 20 * 16 = 320 pixels of height, and the last top row is
    // 100 - 20 = 80. A test that wants the list at either end passes 0 or 80.
    DropView view;
    view.width = 600;
    view.height = 320;
    view.rowHeight = 16;
    view.topRow = top;
    view.maximumTopRow = 80;
    view.visibleRows = 20;
    view.rowCount = 100;
    return view;
}

} // namespace

// Qt pairs each test with the `_data` function of the same name, and QFETCH finds a column by its
// name and exact type, so both halves have to change together.
class DragRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void dragStarts_data()
    {
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<bool>("started");
        QTest::newRow("not moved") << QPoint(0, 0) << false;
        QTest::newRow("4 px right") << QPoint(4, 0) << false;
        QTest::newRow("4 px up") << QPoint(0, -4) << false;
        // The axes are judged separately: this move is about 5.7 pixels long, yet neither axis
        // exceeds 4, so no drag starts.
        QTest::newRow("4 px both ways") << QPoint(-4, 4) << false;
        QTest::newRow("5 px right") << QPoint(5, 0) << true;
        QTest::newRow("5 px left") << QPoint(-5, 0) << true;
        QTest::newRow("5 px down") << QPoint(0, 5) << true;
    }
    void dragStarts()
    {
        QFETCH(QPoint, moved);
        QFETCH(bool, started);
        const QPoint press(100, 50);
        QCOMPARE(DragStarted(press, press + moved), started);
    }

    void dropRow_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<DropView>("view");
        QTest::addColumn<int>("row");
        QTest::newRow("top edge") << 0 << Scrolled() << 10;
        QTest::newRow("upper half of the first row") << 7 << Scrolled() << 10;
        // The answer is the gap nearest the pointer, topRow + (y + 8) / 16: y = 7 gives 10 + 0, y
        // = 8 gives 10 + 1, and y = 100 gives 10 + 6 = 16.
        QTest::newRow("lower half of the first row") << 8 << Scrolled() << 11;
        QTest::newRow("middle") << 100 << Scrolled() << 16;
        QTest::newRow("just above the view") << -8 << Scrolled() << 10;
        QTest::newRow("far above the view") << -100 << Scrolled() << 10;
        // Capped at the view's lower edge, 10 + 20 = 30, where the plain sum would give 10 + 336 /
        // 16 = 31.
        QTest::newRow("below the view") << 320 << Scrolled() << 30;
        QTest::newRow("below the last row") << 319 << Scrolled(80) << 100;
        DropView few = Scrolled(0);
        few.rowCount = 3;
        // Here the row count is the cap: y = 200 lies twelve rows down, but a drop can go no
        // further than after the third row.
        QTest::newRow("past the rows") << 200 << few << 3;
        QTest::newRow("below, few rows") << 400 << few << 3;
        DropView onto = Scrolled();
        onto.dropOntoRow = true;
        QTest::newRow("onto the current row") << 100 << onto << 42;
    }
    void dropRow()
    {
        QFETCH(int, y);
        QFETCH(DropView, view);
        QFETCH(int, row);
        // 42 stands for the current row. No other table row expects it, so it shows up only where
        // the onto-row mode ignores `y`.
        QCOMPARE(DropRowAt(y, view, 42), row);
    }

    void dropEffect_data()
    {
        QTest::addColumn<DropSituation>("situation");
        QTest::addColumn<bool>("ontoRow");
        QTest::addColumn<int>("effect");
        const int none = 0, pane = 1, remove = 2;
        // The fixed 0 is the side the drag comes from, so the default target side 2 is another
        // side and a target side of 0 is the same one.
        auto at = [](bool outside, bool source, bool target, int targetSide = 2,
                     RowKind kind = RowKind::Different) {
            return DropSituation{outside, source, target, targetSide, 0, kind};
        };
        QTest::newRow("over a writable pane") << at(false, true, true) << false << pane;
        QTest::newRow("over a read-only pane") << at(false, true, false) << false << none;
        // Dropping on a pane needs only a writable target; removing by a drop outside needs only a
        // writable source.
        QTest::newRow("from a read-only side") << at(false, false, true) << false << pane;
        QTest::newRow("outside, source writable") << at(true, true, false) << false << remove;
        QTest::newRow("outside, source read-only") << at(true, false, true) << false << none;
        QTest::newRow("onto a row of another side") << at(false, true, true) << true << pane;
        QTest::newRow("onto a row of the same side") << at(false, true, true, 0) << true << none;
        // An onto-row drop is refused by any one of three things: the same side, a Same row or a
        // read-only target.
        QTest::newRow("onto a Same row") << at(false, true, true, 2, RowKind::Same) << true << none;
        QTest::newRow("onto a row, read-only") << at(false, true, false) << true << none;
    }
    void dropEffect()
    {
        QFETCH(DropSituation, situation);
        QFETCH(bool, ontoRow);
        QFETCH(int, effect);
        QCOMPARE(static_cast<int>(DropEffectAt(situation, ontoRow)), effect);
    }

    void autoScroll_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<DropView>("view");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("rows");
        // Speeds 1 to 3 scroll up and 4 to 6 down, fastest at the edges; 0 stands still. Each band
        // is one 16-pixel row deep, so at the top y = 47 is the last pixel that scrolls.
        QTest::newRow("top row") << 0 << Scrolled() << 1 << -10;
        QTest::newRow("above the view") << -30 << Scrolled() << 1 << -10;
        QTest::newRow("second row") << 16 << Scrolled() << 2 << -3;
        QTest::newRow("third row") << 47 << Scrolled() << 3 << -1;
        QTest::newRow("fourth row") << 48 << Scrolled() << 0 << 0;
        QTest::newRow("at the top already") << 0 << Scrolled(0) << 0 << 0;
        QTest::newRow("third row from the bottom") << 320 - 47 << Scrolled() << 4 << 1;
        QTest::newRow("second row from the bottom") << 320 - 31 << Scrolled() << 5 << 3;
        QTest::newRow("bottom row") << 319 << Scrolled() << 6 << 10;
        QTest::newRow("below the view") << 400 << Scrolled() << 6 << 10;
        // The bottom bands count from the lower edge: 320 - 272 = 48 is three whole rows and
        // already outside, while y = 273 still scrolls.
        QTest::newRow("exactly three rows up") << 320 - 48 << Scrolled() << 0 << 0;
        // Top row 80 equals maximumTopRow, so there is nothing left to scroll to.
        QTest::newRow("at the bottom already") << 319 << Scrolled(80) << 0 << 0;
        DropView onto = Scrolled();
        onto.dropOntoRow = true;
        QTest::newRow("onto-row mode") << 0 << onto << 0 << 0;
    }
    void autoScroll()
    {
        QFETCH(int, y);
        QFETCH(DropView, view);
        QFETCH(int, speed);
        QFETCH(int, rows);
        QCOMPARE(AutoScrollSpeed(y, view), speed);
        // Fed with the table's speed rather than the computed one, so the two functions are
        // checked independently.
        QCOMPARE(AutoScrollRows(speed), rows);
    }
};

QTEST_MAIN(DragRulesTest)
#include "DragRulesTest.moc"
