// The panes' keys, wheel, clicks and divider drags, and the summary strip's
// clicks and kept pass, on models built by hand (a view of 10 visible rows
// over 100 rows unless said).
#include "PaneTestSupport.h"

#include "src/ui/shell/SummaryView.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace lmx;
using namespace lmx::test;

// Sends synthetic key, wheel, mouse and context-menu events to a diff view, then compares the
// session's current row and side, the view's scroll position and its divider with worked-out
// numbers. Each test builds its own InputView around a hand-made model, so rows and scrolling
// start afresh. The key and strip-click tests are driven by tables of start state, input and
// expected result. The strip tests attach a SummaryView to the same session and view, so a click
// on the strip shows up as a new current row and a scrolled view.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// Reads a column of the current data row as an expression, with no local variable needed. T must
// be exactly the type given to addColumn: qData aborts the run on an unknown name or another type
// id, which is what makes the unchecked cast valid. Qt::Key and Qt::KeyboardModifiers are declared
// as metatypes above for this.
template<typename T>
T Data(const char *name)
{
    return *static_cast<T *>(QTest::qData(name, qMetaTypeId<T>()));
}

// A count of 0 gives a model without rows, which keysWithoutRows relies on.
std::unique_ptr<TextComparisonJob> SameRows(int count)
{
    return BuildTextModel(std::vector<RowSpec>(count, RowSpec{RowKind::Same, "s\n", "s\n"}));
}

// 100 rows: LeftOnly 20..24, RightOnly 60..61, the others Same.
std::unique_ptr<TextComparisonJob> TwoBlocks()
{
    // Starts with every row Same and overwrites the two blocks, so the row numbers stay fixed. A
    // nullptr text means the row has no line on that side.
    std::vector<RowSpec> specs(100, RowSpec{RowKind::Same, "s\n", "s\n"});
    for (int i = 20; i < 25; ++i)
        specs[i] = RowSpec{RowKind::LeftOnly, "l\n", nullptr};
    for (int i = 60; i < 62; ++i)
        specs[i] = RowSpec{RowKind::RightOnly, nullptr, "r\n"};
    return BuildTextModel(specs);
}

// A view whose visible rows are exactly `visible`.
struct InputView : ViewUnderTest
{
    // The height is an exact multiple of the row height, so Scroll().visible equals `visible` with
    // no partial row. The width of 1000 puts the divider at 500 and makes the fractions in
    // dividerDrag easy to follow. The layout is redone last, once both model and size are set.
    explicit InputView(std::unique_ptr<TextComparisonJob> model, int visible = 10)
    {
        Adopt(session, std::move(model));
        view.resize(1000, visible * view.RowHeight());
        Relayout();
    }
    // ScrollRows and ScrollColumns take distances, so the current position is subtracted from the
    // wanted one. Row and side go straight to the session, which lets a test start with the
    // current row outside the visible rows.
    void Place(int row, int top, int column, int side)
    {
        view.ScrollRows(top - view.Scroll().top);
        view.ScrollColumns(column - view.Scroll().column);
        session.SetCurrentRow(row);
        session.SetCurrentSide(side);
    }
    // The angle is in Qt's units, 120 for one wheel notch, and negative moves down the rows. The
    // pixel delta is left empty, so only the angle can cause scrolling.
    void Wheel(int angle)
    {
        QWheelEvent event(QPointF(100, 20), view.mapToGlobal(QPointF(100, 20)), QPoint(),
                          QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    }
};

} // namespace

class TextPanesInputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(PreparePaneTests()); }
    // Runs before each test function and each data row. If it fails, that test body is not run.
    void init() { QVERIFY(PreparePaneTests()); }

    // Each row holds the start state, the key and the expected state. Sides are 0 left, 1 merge
    // and 2 right. `refreshes` tells whether CurrentChanged is expected, which is not the same as
    // whether the view scrolls.
    void keys_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("side");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("newRow");
        QTest::addColumn<int>("newTop");
        QTest::addColumn<int>("newColumn");
        QTest::addColumn<int>("newSide");
        QTest::addColumn<bool>("refreshes");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        // clang-format off
        row("Down inside")            << 0 << 0 << 0 << 0 << Qt::Key_Down << none << 1 << 0 << 0 << 0 << true;
        // One step past the edge scrolls by just one row: row 10 needs top 1 to be the last of 10
        // visible rows.
        row("Down off the bottom")    << 9 << 0 << 0 << 0 << Qt::Key_Down << none << 10 << 1 << 0 << 0 << true;
        // A target far outside the view is placed in the middle instead: 51 - 10 / 2 = 46.
        row("Down out of view")       << 50 << 0 << 0 << 0 << Qt::Key_Down << none << 51 << 46 << 0 << 0 << true;
        row("Down at the last row")   << 99 << 90 << 0 << 0 << Qt::Key_Down << none << 99 << 90 << 0 << 0 << false;
        // The row cannot advance, yet the view still scrolls to show it. The largest top is 100 -
        // 10 = 90, and no refresh is signalled because the current row is the same.
        row("Down to the last row out of view") << 99 << 0 << 0 << 0 << Qt::Key_Down << none << 99 << 90 << 0 << 0 << false;
        row("Up at row 0")            << 0 << 5 << 0 << 0 << Qt::Key_Up << none << 0 << 0 << 0 << 0 << false;
        row("Up off the top")         << 10 << 10 << 0 << 2 << Qt::Key_Up << none << 9 << 9 << 0 << 2 << true;
        row("Up out of view")         << 50 << 0 << 0 << 0 << Qt::Key_Up << none << 49 << 44 << 0 << 0 << true;
        // Row and top both move by 10, so the current row keeps its place on the screen.
        row("Page Down")              << 3 << 0 << 0 << 0 << Qt::Key_PageDown << none << 13 << 10 << 0 << 0 << true;
        // Both results are clamped: 95 + 10 to the last row 99, and the top to 90.
        row("Page Down near the end") << 95 << 90 << 0 << 0 << Qt::Key_PageDown << none << 99 << 90 << 0 << 0 << true;
        row("Page Up")                << 50 << 45 << 0 << 0 << Qt::Key_PageUp << none << 40 << 35 << 0 << 0 << true;
        row("Page Up near the start") << 5 << 0 << 0 << 0 << Qt::Key_PageUp << none << 0 << 0 << 0 << 0 << true;
        row("Ctrl+Page Up")           << 50 << 45 << 0 << 0 << Qt::Key_PageUp << ctrl << 0 << 0 << 0 << 0 << true;
        // With Ctrl, Home changes the row and leaves column 20 alone. Without it, as in the "Home"
        // row, only the column changes.
        row("Ctrl+Home")              << 50 << 45 << 20 << 0 << Qt::Key_Home << ctrl << 0 << 0 << 20 << 0 << true;
        row("Ctrl+Page Down")         << 5 << 0 << 0 << 0 << Qt::Key_PageDown << ctrl << 99 << 90 << 0 << 0 << true;
        row("Ctrl+End")               << 5 << 0 << 0 << 0 << Qt::Key_End << ctrl << 99 << 90 << 0 << 0 << true;
        row("Home")                   << 5 << 0 << 20 << 0 << Qt::Key_Home << none << 5 << 0 << 0 << 0 << false;
        row("End does nothing")       << 5 << 3 << 20 << 0 << Qt::Key_End << none << 5 << 3 << 20 << 0 << false;
        row("Left")                   << 5 << 0 << 20 << 0 << Qt::Key_Left << none << 5 << 0 << 16 << 0 << false;
        row("Left near column 0")     << 5 << 0 << 2 << 0 << Qt::Key_Left << none << 5 << 0 << 0 << 0 << false;
        row("Right")                  << 5 << 0 << 20 << 0 << Qt::Key_Right << none << 5 << 0 << 24 << 0 << false;
        // Left and Right move 4 columns. Here 1898 + 4 = 1902 is cut to 1900, the last column
        // position.
        row("Right near the end")     << 5 << 0 << 1898 << 0 << Qt::Key_Right << none << 5 << 0 << 1900 << 0 << false;
        row("F4 from the left")       << 5 << 0 << 0 << 0 << Qt::Key_F4 << none << 5 << 0 << 0 << 2 << true;
        row("F4 from the right")      << 5 << 0 << 0 << 2 << Qt::Key_F4 << none << 5 << 0 << 0 << 0 << true;
        row("F4 from the merge side") << 5 << 0 << 0 << 1 << Qt::Key_F4 << none << 5 << 0 << 0 << 0 << true;
        // Changing side keeps the row but also brings it into view: 50 - 5 = 45.
        row("F4 out of view")         << 50 << 0 << 0 << 0 << Qt::Key_F4 << none << 50 << 45 << 0 << 2 << true;
        // clang-format on
    }
    void keys()
    {
        InputView v(SameRows(100));
        QCOMPARE(v.view.Scroll().visible, 10);
        v.Place(Data<int>("row"), Data<int>("top"), Data<int>("column"), Data<int>("side"));
        // The spy is created after Place, so signals caused by setting up the start state are not
        // counted.
        QSignalSpy refreshes(&v.view, &DiffView::CurrentChanged);
        QTest::keyClick(&v.view, Data<Qt::Key>("key"), Data<Qt::KeyboardModifiers>("modifiers"));
        QCOMPARE(v.session.CurrentRow(), Data<int>("newRow"));
        QCOMPARE(v.view.Scroll().top, Data<int>("newTop"));
        QCOMPARE(v.view.Scroll().column, Data<int>("newColumn"));
        QCOMPARE(v.session.CurrentSide(), Data<int>("newSide"));
        // Checks only that at least one signal came, not how many.
        QCOMPARE(!refreshes.isEmpty(), Data<bool>("refreshes"));
    }

    // With no rows there is no last row to clamp to, so row, side and scroll position must all
    // stay 0 for each key, with and without Ctrl.
    void keysWithoutRows()
    {
        InputView v(SameRows(0));
        QSignalSpy refreshes(&v.view, &DiffView::CurrentChanged);
        for (const Qt::Key key :
             {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End,
              Qt::Key_Left, Qt::Key_Right, Qt::Key_F4}) {
            QTest::keyClick(&v.view, key);
            QTest::keyClick(&v.view, key, Qt::ControlModifier);
        }
        QCOMPARE(v.session.CurrentRow(), 0);
        QCOMPARE(v.session.CurrentSide(), 0);
        QCOMPARE(v.view.Scroll().top, 0);
        QCOMPARE(v.view.Scroll().column, 0);
        QVERIFY(refreshes.isEmpty());
    }

    void wheel()
    {
        InputView v(SameRows(100));
        // Read from the application because the number of lines per notch is a user setting.
        const int lines = QApplication::wheelScrollLines();
        // Half a notch scrolls nothing but must be remembered: the second -60 completes 120 and
        // moves a whole notch.
        v.Wheel(-60);
        QCOMPARE(v.view.Scroll().top, 0);
        v.Wheel(-60);
        QCOMPARE(v.view.Scroll().top, lines);
        // High-resolution deltas add up the same way.
        for (int i = 0; i < 8; ++i)
            v.Wheel(-15);
        QCOMPARE(v.view.Scroll().top, 2 * lines);
        v.Wheel(120);
        QCOMPARE(v.view.Scroll().top, lines);
        // Ten notches up from a top of one notch would go below 0, so the top is clamped there.
        v.Wheel(120 * 10);
        QCOMPARE(v.view.Scroll().top, 0);
    }

    void clicks()
    {
        InputView v(SameRows(100));
        v.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v.view));
        QSignalSpy refreshes(&v.view, &DiffView::CurrentChanged);
        QSignalSpy menus(&v.view, &DiffView::ContextMenuRequested);
        const int paneRight = v.view.PaneLeft(RightSide) + 100;
        QTest::mouseClick(&v.view, Qt::LeftButton, {}, QPoint(paneRight, v.RowMiddle(3)));
        QCOMPARE(v.session.CurrentRow(), 3);
        QCOMPARE(v.session.CurrentSide(), RightSide);
        QVERIFY(!refreshes.isEmpty());
        QTest::mouseClick(&v.view, Qt::LeftButton, {}, QPoint(50, v.RowMiddle(7)));
        QCOMPARE(v.session.CurrentRow(), 7);
        QCOMPARE(v.session.CurrentSide(), LeftSide);
        // The right button sets row and side, then asks for the menu there.
        const QPoint at(paneRight, v.RowMiddle(5));
        // Press and release are sent separately, and the count below shows that the pair asks for
        // one menu, not two.
        QTest::mousePress(&v.view, Qt::RightButton, {}, at);
        QTest::mouseRelease(&v.view, Qt::RightButton, {}, at);
        QCOMPARE(v.session.CurrentRow(), 5);
        QCOMPARE(v.session.CurrentSide(), RightSide);
        QCOMPARE(menus.count(), 1);
        QCOMPARE(menus.first().first().toPoint(), at);
        // From the keyboard: at the pane's left + 50, the row's middle,
        // once the current row is in view.
        v.session.SetCurrentRow(60);
        // A keyboard request carries no useful position, so the view has to work one out. Row 60
        // is out of view and is first centred at top 55; the expected point is computed after that
        // scroll, and the side is still the right one from the last click.
        QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(-1, -1),
                                   v.view.mapToGlobal(QPoint(-1, -1)));
        QApplication::sendEvent(&v.view, &keyboard);
        QCOMPARE(menus.count(), 2);
        QCOMPARE(v.view.Scroll().top, 55);
        QCOMPARE(menus.last().first().toPoint(),
                 QPoint(v.view.PaneLeft(RightSide) + 50, v.RowMiddle(60)));
    }

    void dividerDrag()
    {
        InputView v(SameRows(100));
        v.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v.view));
        QCOMPARE(v.view.DividerX(0), 500);
        // 4 pixels off is a click in the pane, not a drag.
        QTest::mousePress(&v.view, Qt::LeftButton, {}, QPoint(504, v.RowMiddle(2)));
        QTest::mouseMove(&v.view, QPoint(300, v.RowMiddle(2)));
        QTest::mouseRelease(&v.view, Qt::LeftButton, {}, QPoint(300, v.RowMiddle(2)));
        QCOMPARE(v.view.DividerX(0), 500);
        QCOMPARE(v.session.CurrentSide(), RightSide);
        QCOMPARE(v.session.CurrentRow(), 2);
        // 3 pixels off grabs it: f = (x + 0.5) / w.
        QTest::mouseMove(&v.view, QPoint(497, 5));
        QCOMPARE(v.view.cursor().shape(), Qt::SizeHorCursor);
        QTest::mousePress(&v.view, Qt::LeftButton, {}, QPoint(497, 5));
        QTest::mouseMove(&v.view, QPoint(300, 5));
        QTest::mouseRelease(&v.view, Qt::LeftButton, {}, QPoint(300, 5));
        // The new position follows the pointer itself, not the 3 pixels between it and the divider
        // at the press. 300.5 + 0.5 lies right at the step from 300 to 301, so the expected value
        // is computed in float instead of being written as a number.
        QCOMPARE(v.view.DividerX(0), int(1000 * (300.5f / 1000) + 0.5f));
        // Dragged too far, the rules keep 100 pixels.
        QTest::mousePress(&v.view, Qt::LeftButton, {}, QPoint(v.view.DividerX(0), 5));
        QTest::mouseMove(&v.view, QPoint(30, 5));
        QTest::mouseRelease(&v.view, Qt::LeftButton, {}, QPoint(30, 5));
        QCOMPARE(v.view.DividerX(0), 100);
        // Moving without a button after the release must find the drag over and the resize cursor
        // gone.
        QTest::mouseMove(&v.view, QPoint(400, 5));
        QCOMPARE(v.view.cursor().shape(), Qt::ArrowCursor);
    }

    void summaryClicks_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("newRow");
        QTest::addColumn<int>("newTop");
        // A strip 102 pixels tall over 100 rows: row = 100 y / 102.
        QTest::newRow("left on a Same row") << false << 51 << 50 << 45;
        QTest::newRow("left on a difference") << false << 62 << 60 << 55;
        QTest::newRow("right, nearer the earlier block") << true << 40 << 20 << 18;
        // A left click goes to the row under the pointer, a right click to the first row of the
        // nearest block. Here 100 * 43 / 102 gives row 42, which is 18 rows from both 24 and 60.
        // The expected top centres the whole block: 20 - (10 - 5) / 2 = 18, and for the two rows
        // at 60, 60 - (10 - 2) / 2 = 56.
        QTest::newRow("right, a tie goes to the earlier") << true << 43 << 20 << 18;
        QTest::newRow("right, nearer the later block") << true << 48 << 60 << 56;
        QTest::newRow("right on a difference") << true << 62 << 60 << 56;
        QTest::newRow("left in view") << false << 5 << 4 << 0;
    }
    void summaryClicks()
    {
        InputView v(TwoBlocks());
        SummaryView summary(v.session, v.view);
        summary.resize(SummaryView::StripWidth, 102);
        QSignalSpy refreshes(&summary, &SummaryView::CurrentChanged);
        const Qt::MouseButton button = Data<bool>("right") ? Qt::RightButton : Qt::LeftButton;
        QTest::mouseClick(&summary, button, {}, QPoint(4, Data<int>("y")));
        QCOMPARE(v.session.CurrentRow(), Data<int>("newRow"));
        QCOMPARE(v.view.Scroll().top, Data<int>("newTop"));
        // One click must signal exactly once, even where the view does not scroll.
        QCOMPARE(refreshes.count(), 1);
    }

    void summaryPassKept()
    {
        InputView v(TwoBlocks());
        SummaryView summary(v.session, v.view);
        summary.resize(SummaryView::StripWidth, 102);
        // grab() paints the strip at once, without a shown window. The second grab must reuse the
        // kinds worked out by the first, so the pass count stays 1.
        summary.grab();
        summary.grab();
        QCOMPARE(summary.Passes(), 1);
        // A strip 102 pixels tall holds 100 entries, one per row here, so index 20 is row 20, the
        // first LeftOnly row.
        QCOMPARE(int(summary.Strip().Kinds()[20]), int(RowKind::LeftOnly));
        // Moving the current row changes no row kinds and must not cost a new pass.
        v.session.SetCurrentRow(40);
        summary.grab();
        QCOMPARE(summary.Passes(), 1);
        // The sides exchanged: the rows changed, so does the strip.
        QVERIFY(v.session.SwapSides());
        summary.grab();
        QCOMPARE(summary.Passes(), 2);
        QCOMPARE(int(summary.Strip().Kinds()[20]), int(RowKind::RightOnly));
        summary.resize(SummaryView::StripWidth, 200);
        summary.grab();
        QCOMPARE(summary.Passes(), 3);
        // The strip keeps 2 pixels of its height free of entries: 200 - 2 = 198.
        QCOMPARE(summary.Strip().Kinds().size(), std::size_t(198));
    }
};

// The .moc file has to be included after the class because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TextPanesInputTest)
#include "TextPanesInputTest.moc"
