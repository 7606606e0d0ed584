// The panes' plain arithmetic, without widgets: the divider rules and the
// hit test, the scroll clamps, EnsureVisible and EnsureRangeVisible, the
// summary strip's mapping and frame, and the number column.
#include "src/ui/shell/DiffViewGeometry.h"
#include "src/ui/shell/PaneMetrics.h"
#include "src/ui/shell/ScrollPosition.h"
#include "src/ui/shell/SummaryStrip.h"

#include <QTest>

using namespace lmx;

namespace {

// f0 places the single divider of the two-pane layout; f1 and f2 place the first and the last
// divider of the three-pane one.
DividerFractions Fractions(float f0, float f1, float f2)
{
    return DividerFractions{f0, f1, f2};
}

// A column of the current test row, as a value.
template<typename T>
T Data(const char *name)
{
    // The pointer is cast without any conversion, so T must be exactly the type the column was
    // added with. Unlike QFETCH this declares no local variable and can stand inside an
    // expression.
    return *static_cast<T *>(QTest::qData(name, qMetaTypeId<T>()));
}

// The index in the vector is the row number. Rows start as Same, and a test then changes the kinds
// it needs.
std::vector<std::unique_ptr<ResultItem>> Items(int count)
{
    std::vector<std::unique_ptr<ResultItem>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(std::make_unique<ResultItem>(RowKind::Same));
    return items;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once per row of the slot named like it
// with _data appended. Pairs must therefore be renamed together.
class TextPaneRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void dividers_data()
    {
        QTest::addColumn<bool>("three");
        QTest::addColumn<int>("width");
        QTest::addColumn<float>("f0");
        QTest::addColumn<float>("f1");
        QTest::addColumn<float>("f2");
        QTest::addColumn<int>("x1"); // the first divider
        QTest::addColumn<int>("x2"); // the last divider
        QTest::newRow("two panes, middle") << false << 1000 << 0.5f << 0.f << 0.f << 500 << 500;
        // 0.5 of 999 is 499.5, which comes out as 500 and not 499.
        QTest::newRow("two panes, odd width") << false << 999 << 0.5f << 0.f << 0.f << 500 << 500;
        // 0.02 of 1000 is 20, raised to the least distance of 100 from the left edge. The next row
        // mirrors it: 980 is brought back to 1000 - 100 = 900.
        QTest::newRow("two panes, far left") << false << 1000 << 0.02f << 0.f << 0.f << 100 << 100;
        QTest::newRow("two panes, far right") << false << 1000 << 0.98f << 0.f << 0.f << 900 << 900;
        // Both limits can't hold below 200 pixels. The right one wins: 150 - 100 = 50, although
        // that is less than 100 from the left edge.
        QTest::newRow("narrower than 200") << false << 150 << 0.5f << 0.f << 0.f << 50 << 50;
        QTest::newRow("three panes, defaults")
            << true << 1000 << 0.5f << 0.33f << 0.67f << 330 << 670;
        QTest::newRow("three panes, at the edges")
            << true << 1000 << 0.5f << 0.05f << 0.95f << 100 << 900;
        // The last divider stays at 300 and the first gives way, ending 100 to its left at 200. In
        // the next row 520 stays and 500 moves to 420 for the same reason.
        QTest::newRow("three panes, crossed") << true << 1000 << 0.5f << 0.8f << 0.3f << 200 << 300;
        QTest::newRow("three panes, too close")
            << true << 1000 << 0.5f << 0.5f << 0.52f << 420 << 520;
    }
    void dividers()
    {
        QFETCH(bool, three);
        QFETCH(int, width);
        QFETCH(float, f0);
        QFETCH(float, f1);
        QFETCH(float, f2);
        DividerFractions fractions = Fractions(f0, f1, f2);
        // The rules change the fractions in place, so they have to run before the geometry is
        // built from them.
        ApplyDividerRules(fractions, width, three);
        const PaneGeometry layout(fractions, width, three);
        QCOMPARE(layout.DividerX(layout.FirstDivider()), Data<int>("x1"));
        QCOMPARE(layout.DividerX(layout.LastDivider()), Data<int>("x2"));
        // The rules keep what they decided.
        DividerFractions again = fractions;
        // A second pass over fractions already adjusted must not move the last divider, or it
        // would creep each time the rules are applied.
        ApplyDividerRules(again, width, three);
        QCOMPARE(PaneGeometry(again, width, three).DividerX(layout.LastDivider()),
                 layout.DividerX(layout.LastDivider()));
    }

    // A divider takes one pixel column and a pane's right end is exclusive: with the divider at
    // 500, pane 0 covers 0..499 and pane 2 covers 501..999. With two panes, pane 1 is empty, its
    // left equal to its right.
    void panes()
    {
        DividerFractions two = Fractions(0.5f, 0.33f, 0.67f);
        const PaneGeometry layout(two, 1000, false);
        QCOMPARE(layout.PaneLeft(0), 0);
        QCOMPARE(layout.PaneRight(0), 500);
        QCOMPARE(layout.PaneLeft(2), 501);
        QCOMPARE(layout.PaneRight(2), 1000);
        QCOMPARE(layout.PaneLeft(1), layout.PaneRight(1));
        const PaneGeometry three(two, 1000, true);
        QCOMPARE(three.PaneRight(0), 330);
        QCOMPARE(three.PaneLeft(1), 331);
        QCOMPARE(three.PaneRight(1), 670);
        QCOMPARE(three.PaneLeft(2), 671);
        // The divider's own pixel counts as part of the pane to its right, so 330 gives side 1 and
        // 670 gives side 2. With two panes the side jumps from 0 to 2.
        QCOMPARE(three.SideAt(329), 0);
        QCOMPARE(three.SideAt(330), 1);
        QCOMPARE(three.SideAt(670), 2);
        QCOMPARE(layout.SideAt(499), 0);
        QCOMPARE(layout.SideAt(500), 2);
    }

    // The default fractions put the dividers at 500, or at 330 and 670. A hit reaches 3 pixels to
    // either side, and the result is the divider's index: 0 with two panes, 1 or 2 with three.
    void hitTest_data()
    {
        QTest::addColumn<bool>("three");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("divider");
        QTest::newRow("on the divider") << false << 500 << 0;
        QTest::newRow("3 px left") << false << 497 << 0;
        QTest::newRow("3 px right") << false << 503 << 0;
        QTest::newRow("4 px left") << false << 496 << NoDivider;
        QTest::newRow("4 px right") << false << 504 << NoDivider;
        QTest::newRow("three: first") << true << 333 << 1;
        QTest::newRow("three: last, 3 px") << true << 667 << 2;
        QTest::newRow("three: last, 4 px") << true << 674 << NoDivider;
        QTest::newRow("three: f0 is no divider") << true << 500 << NoDivider;
    }
    void hitTest()
    {
        QFETCH(bool, three);
        DividerFractions fractions;
        ApplyDividerRules(fractions, 1000, three);
        QCOMPARE(PaneGeometry(fractions, 1000, three).DividerAt(Data<int>("x")),
                 Data<int>("divider"));
    }

    void drag()
    {
        // The fraction is taken from the middle of the pixel, hence 300.5. QCOMPARE compares
        // floats with a tolerance.
        QCOMPARE(DraggedFraction(300, 1000), 300.5f / 1000.f);
        DividerFractions fractions;
        // 40.5 / 1000 lies under the left limit, so the rules must bring the divider to 100.
        fractions.f0 = DraggedFraction(40, 1000);
        ApplyDividerRules(fractions, 1000, false);
        QCOMPARE(PaneGeometry(fractions, 1000, false).DividerX(0), 100);
    }

    // Both functions give the part of a step that can still be taken, not the new position. The
    // column runs 0..1900. From top 75 a step of 10 shrinks to 5, and from column 1898 a step of 4
    // shrinks to 2. Rows and columns are independent cases sharing a table row.
    void scrollClamps_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("rowStep");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("columnStep");
        // 100 rows, 20 visible: the top runs 0..80.
        QTest::newRow("within") << 10 << 5 << 5 << 10 << 4 << 4;
        QTest::newRow("above the first row") << 10 << -15 << -10 << 2 << -4 << -2;
        QTest::newRow("past the maximum top") << 75 << 10 << 5 << 1898 << 4 << 2;
        QTest::newRow("at the ends") << 80 << 1 << 0 << 1900 << 100 << 0;
        QTest::newRow("page back from the start") << 0 << -20 << 0 << 0 << -100 << 0;
    }
    void scrollClamps()
    {
        ScrollPosition scroll;
        scroll.rows = 100;
        scroll.visible = 20;
        scroll.top = Data<int>("top");
        scroll.column = Data<int>("column");
        QCOMPARE(scroll.ClampRowStep(Data<int>("n")), Data<int>("rowStep"));
        QCOMPARE(scroll.ClampColumnStep(Data<int>("m")), Data<int>("columnStep"));
    }

    void scrollBars()
    {
        ScrollPosition scroll;
        scroll.rows = 10;
        scroll.visible = 20;
        QVERIFY(!scroll.NeedsVerticalBar());
        // 10 - 20 would be negative; the maximum top stops at 0.
        QCOMPARE(scroll.MaxTop(), 0);
        // One row more than fits gives a maximum top of 1, which is where the top of 5 ends up
        // below.
        scroll.rows = 21;
        QVERIFY(scroll.NeedsVerticalBar());
        scroll.top = -3;
        scroll.Clamp();
        QCOMPARE(scroll.top, 0);
        scroll.top = 5;
        scroll.Clamp();
        QCOMPARE(scroll.top, 1);
    }

    // A row already in view leaves the top alone. Otherwise it is put half a page down: row 20
    // gives 20 - 10 = 10. Near the ends the clamp decides: row 5 gives -5 and then 0, row 99 gives
    // 89 and then 80.
    void ensureVisible_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("newTop"); // after the clamp
        // 100 rows, 20 visible.
        QTest::newRow("visible stays") << 0 << 19 << 0;
        QTest::newRow("first row below") << 0 << 20 << 10;
        QTest::newRow("above the top") << 30 << 25 << 15;
        QTest::newRow("near the start") << 30 << 5 << 0;
        QTest::newRow("near the end") << 0 << 99 << 80;
    }
    void ensureVisible()
    {
        ScrollPosition scroll;
        scroll.rows = 100;
        scroll.visible = 20;
        scroll.top = Data<int>("top");
        scroll.EnsureVisible(Data<int>("row"));
        scroll.Clamp();
        QCOMPARE(scroll.top, Data<int>("newTop"));
    }

    // A short block gets half the spare rows above it: 30..33 is 4 rows, (20 - 4) / 2 = 8, so the
    // top is 30 - 8 = 22. A longer block starts one row below the top instead, 30 - 1 = 29. At 18
    // rows both ways agree on 39, so the change-over makes no jump.
    void ensureRangeVisible_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("newTop"); // before the clamp
        // 100 rows, 20 visible: a block of up to 18 rows is centred.
        QTest::newRow("inside stays") << 0 << 5 << 10 << 0;
        QTest::newRow("short, below") << 0 << 30 << 33 << 22;
        // Rows 10..19 are already visible, but the block ends at 25, so it is moved as a whole:
        // (20 - 16) / 2 = 2 and 10 - 2 = 8.
        QTest::newRow("reaching out below") << 0 << 10 << 25 << 8;
        QTest::newRow("18 rows: centred") << 0 << 40 << 57 << 39;
        QTest::newRow("19 rows: one below the top") << 0 << 40 << 58 << 39;
        QTest::newRow("long") << 0 << 30 << 60 << 29;
        QTest::newRow("above") << 50 << 10 << 12 << 2;
    }
    void ensureRangeVisible()
    {
        ScrollPosition scroll;
        scroll.rows = 100;
        scroll.visible = 20;
        scroll.top = Data<int>("top");
        scroll.EnsureRangeVisible(Data<int>("first"), Data<int>("last"));
        QCOMPARE(scroll.top, Data<int>("newTop"));
    }

    void summaryMapping()
    {
        // 10 rows in a 100-pixel strip (98 pixel rows): row i from
        // trunc(9.8 i + 0.5) to trunc(9.8 (i + 1) + 0.5).
        const int starts[] = {0, 10, 20, 29, 39, 49, 59, 69, 78, 88};
        for (int i = 0; i < 10; ++i) {
            const PixelSpan span = SummaryRowSpan(i, 10, 98);
            QCOMPARE(span.first, starts[i]);
            // Spans are half-open, and each ends where the next begins, leaving no gap or overlap.
            // The last one must end at the strip's 98, for which starts has no entry.
            QCOMPARE(span.end, i < 9 ? starts[i + 1] : 98);
        }
        // More rows than pixel rows: each row takes at least one.
        QCOMPARE(SummaryRowSpan(0, 10000, 98), (PixelSpan{0, 1}));
        // Rounding alone would start this row at trunc(97.99 + 0.5) = 98, outside the strip, so it
        // is pulled back to the last pixel row.
        QCOMPARE(SummaryRowSpan(9999, 10000, 98), (PixelSpan{97, 98}));
        QCOMPARE(SummaryRowSpan(5000, 10000, 98), (PixelSpan{49, 50}));
        // A click: n y / height.
        QCOMPARE(SummaryRowAt(50, 10000, 100), 5000);
        // 10 * 99 / 100 is 9.9, cut to 9. The next click lies below the strip and would give 15,
        // so it is held at the last row.
        QCOMPARE(SummaryRowAt(99, 10, 100), 9);
        QCOMPARE(SummaryRowAt(150, 10, 100), 9);
    }

    void summaryPass()
    {
        // 10,000 rows in 98 pixel rows: a pixel row differs when any of its
        // rows does, and the last difference row gives its colour.
        std::vector<std::unique_ptr<ResultItem>> items = Items(10000);
        // Rows 5000 and 5001 both fall on pixel row 49, where the later one wins. Rows 9000 and
        // 9001 share pixel row 88, but Removed doesn't count as a difference here and leaves
        // Different in place.
        items[5000]->kind = RowKind::LeftOnly;
        items[5001]->kind = RowKind::RightOnly;
        items[9000]->kind = RowKind::Different;
        items[9001]->kind = RowKind::Removed;
        SummaryStrip strip;
        strip.Build(items, 98);
        const std::vector<RowKind> &kinds = strip.Kinds();
        // A failed QCOMPARE leaves the slot, so a wrong size never reaches the indexing below.
        QCOMPARE(kinds.size(), std::size_t(98));
        for (int y = 0; y < 98; ++y) {
            const RowKind expected = y == 49   ? RowKind::RightOnly
                                     : y == 88 ? RowKind::Different
                                               : RowKind::Same;
            // The cast makes a failure print the two kinds as numbers.
            QCOMPARE(int(kinds[y]), int(expected));
        }
    }

    // A frame is at least 5 pixel rows tall. Row 50..51 grows by 2 on both sides; 50..52 needs 3
    // more and takes 2 above and 1 below. At an end the frame is shifted rather than cut: 97..98
    // would become 95..100 and moves to 93..98.
    void summaryFrame_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("frameFirst");
        QTest::addColumn<int>("frameEnd");
        QTest::newRow("one pixel row at the very top") << 0 << 1 << 0 << 5;
        QTest::newRow("one pixel row in the middle") << 50 << 51 << 48 << 53;
        QTest::newRow("two pixel rows") << 50 << 52 << 48 << 53;
        QTest::newRow("at the very bottom") << 97 << 98 << 93 << 98;
        QTest::newRow("tall enough") << 10 << 20 << 10 << 20;
    }
    void summaryFrame()
    {
        const PixelSpan span{Data<int>("first"), Data<int>("end")};
        QCOMPARE(SummaryFrameSpan(span, 98),
                 (PixelSpan{Data<int>("frameFirst"), Data<int>("frameEnd")}));
    }

    void summaryPicture()
    {
        // Four rows in a strip of 40 + 2 pixel rows, 9 wide: row 2 is
        // LeftOnly (pixel rows 20..29, image rows 21..30), row 0 current.
        std::vector<std::unique_ptr<ResultItem>> items = Items(4);
        items[2]->kind = RowKind::LeftOnly;
        SummaryStrip strip;
        strip.Build(items, 40);
        SummaryColours colours;
        colours.face = QColor(200, 200, 200);
        colours.shadow = QColor(100, 100, 100);
        colours.dark = QColor(50, 50, 50);
        const QImage image = strip.Render(9, 4, 0, colours);
        // The 40 pixel rows gain one above and one below, so strip pixel row y is image row y + 1.
        QCOMPARE(image.size(), QSize(9, 42));
        const QColor left(192, 220, 192);
        // Halfway from the bar's colour to white, rounded down: (192 + 255) / 2 = 223 and (220 +
        // 255) / 2 = 237. Likewise mid lies halfway between face and shadow, (200 + 100) / 2 =
        // 150.
        const QColor light(223, 237, 223);
        const QColor mid(150, 150, 150);
        const QColor black(Qt::black);
        const QColor white(Qt::white);
        // The raised bar.
        QCOMPARE(image.pixelColor(4, 25), left);
        QCOMPARE(image.pixelColor(0, 25), mid);
        QCOMPARE(image.pixelColor(1, 25), light);
        QCOMPARE(image.pixelColor(7, 25), colours.shadow);
        QCOMPARE(image.pixelColor(8, 25), mid);
        QCOMPARE(image.pixelColor(4, 21), light); // the run's first row
        // The white highlight runs diagonally from the top left corner, through (1, 21) and (2,
        // 22). By row 23 column 1 is back to the light edge.
        QCOMPARE(image.pixelColor(1, 21), white);
        QCOMPARE(image.pixelColor(2, 22), white);
        QCOMPARE(image.pixelColor(1, 23), light);
        QCOMPARE(image.pixelColor(4, 20), mid);          // the row before the run
        QCOMPARE(image.pixelColor(4, 31), colours.dark); // the row after it
        // The dark line under the bar doesn't reach column 0.
        QCOMPARE(image.pixelColor(0, 31), colours.face);
        QCOMPARE(image.pixelColor(4, 35), colours.face);
        // Row 0's frame: two rectangles over image rows 1..10.
        QCOMPARE(image.pixelColor(4, 1), black);
        QCOMPARE(image.pixelColor(4, 2), black);
        QCOMPARE(image.pixelColor(0, 5), black);
        QCOMPARE(image.pixelColor(1, 5), black);
        // The frame is hollow: the row's own colour shows inside the two nested outlines.
        QCOMPARE(image.pixelColor(4, 5), colours.face);
        QCOMPARE(image.pixelColor(4, 9), black);
        QCOMPARE(image.pixelColor(4, 10), black);
        QCOMPARE(image.pixelColor(4, 11), colours.face);
        // The top and the bottom pixel rows.
        QCOMPARE(image.pixelColor(4, 0), colours.face);
        QCOMPARE(image.pixelColor(4, 41), colours.face);
    }

    void numberColumn_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("digits");
        // No rows means no digits, not one, so the number column has width 0.
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("9") << 9 << 1;
        QTest::newRow("10") << 10 << 2;
        QTest::newRow("100,000") << 100000 << 6;
    }
    void numberColumn()
    {
        PaneMetrics metrics;
        // Setting the digit width by hand keeps fonts out of the test. The column is exactly its
        // digits wide, without padding: 100,000 rows need 6 * 7 = 42 pixels.
        metrics.digitWidth = 7;
        QFETCH(int, rows);
        QCOMPARE(DecimalDigits(rows), Data<int>("digits"));
        QCOMPARE(metrics.NumberColumnWidth(rows), DecimalDigits(rows) * 7);
    }
};

// No application object is created, which suffices because QImage and QColor work without one. The
// moc include has to follow the class, since Q_OBJECT stands in a source file.
QTEST_APPLESS_MAIN(TextPaneRulesTest)
#include "TextPaneRulesTest.moc"
