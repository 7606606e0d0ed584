// Dragging rows in the text view: a view over a hand-built model with a
// recording drop target (when a press becomes a drag, the drop target and
// effect with the cursor and the marker, the release, Escape, a right
// press, the wheel and the auto-scroll), then real file windows merged with
// the mouse (drag-copy, drag-move, a drop outside, double clicks) and saved
// byte for byte, and Escape during a drag with an accelerator bound to it.
#include "PaneTestSupport.h"
#include "UiTestSupport.h"

#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/text/FileFrame.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace lmx;
using namespace lmx::test;

namespace {

using Writable = std::array<bool, SideCount>;

// Records what the view asks of its window.
class RecordingTarget : public RowDropTarget
{
public:
    struct Call
    {
        bool deleted = false;
        int side = -1;
        int row = -1;
        bool whole = false;
    };

    bool IsSideWritable(int side) const override { return writable[side]; }
    bool DropRows(int targetSide, int targetRow, bool whole) override
    {
        calls.push_back({false, targetSide, targetRow, whole});
        return true;
    }
    bool DeleteDraggedRows(bool whole) override
    {
        calls.push_back({true, -1, -1, whole});
        return true;
    }

    Writable writable{true, true, true};
    std::vector<Call> calls;
};

// 100 rows: LeftOnly 20..24, RightOnly 60..61, the others Same.
std::unique_ptr<TextComparisonJob> TwoBlocks()
{
    std::vector<RowSpec> specs(100, RowSpec{RowKind::Same, "s\n", "s\n"});
    for (int i = 20; i < 25; ++i)
        specs[i] = RowSpec{RowKind::LeftOnly, "l\n", nullptr};
    for (int i = 60; i < 62; ++i)
        specs[i] = RowSpec{RowKind::RightOnly, nullptr, "r\n"};
    return BuildTextModel(specs);
}

void Mouse(QWidget &widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, buttons,
                      modifiers);
    QApplication::sendEvent(&widget, &event);
}
void Press(QWidget &widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Mouse(widget, QEvent::MouseButtonPress, at, button, button, modifiers);
}
void MoveHeld(QWidget &widget, QPoint at)
{
    Mouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
void Release(QWidget &widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Mouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
}
void DoubleClick(QWidget &widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Press(widget, at, Qt::LeftButton, modifiers);
    Release(widget, at, modifiers);
    Mouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    Release(widget, at, modifiers);
}

// The shape of the cursor that a drag shows now; the arrow without one.
Qt::CursorShape DragCursor()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// A view of 10 visible rows over TwoBlocks, its drops recorded.
struct DragView : ViewUnderTest
{
    DragView()
    {
        Adopt(session, TwoBlocks());
        view.resize(1000, 10 * view.RowHeight());
        Relayout();
        view.SetDropTarget(&target);
    }
    // The middle of a row of a side's pane.
    QPoint At(int side, int row) const
    {
        return QPoint((view.PaneLeft(side) + view.PaneRight(side)) / 2, RowMiddle(row));
    }
    // A drag of row `row` of side `side` under way (the view scrolled so
    // that the row is the sixth), the pointer `offset` from the middle of
    // row `toRow` of pane `toSide`.
    void StartDrag(int side, int row, int toSide, int toRow, QPoint offset = QPoint())
    {
        view.ScrollRows(row - 5 - view.Scroll().top);
        Press(view, At(side, row));
        MoveHeld(view, At(toSide, toRow) + offset);
    }
    const RowDrag &Drag() const { return view.Drag(); }
    RecordingTarget target;
};

} // namespace

Q_DECLARE_METATYPE(Writable)

class RowDragTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StartedApplication> StartWindows()
    {
        auto run = std::make_unique<StartedApplication>();
        if (!run->started)
            return nullptr;
        for (QMdiSubWindow *window : run->application->Frame()->Area()->subWindowList())
            delete window;
        if (!PreparePaneTests())
            return nullptr;
        LiveSettings().SetMaximizeChildren(true);
        LiveSettings().SetDropDelete(true);
        return run;
    }
    static FileFrame *Open(StartedApplication &run, const QString &left, const QString &right)
    {
        auto *frame = static_cast<FileFrame *>(
            run.application->Frame()->OpenFileComparison(FromQString(left), FromQString(right)));
        const bool compared = QTest::qWaitFor(
            [frame] { return frame->Session().State() == ComparisonState::Compared; }, 10000);
        return compared ? frame : nullptr;
    }
    static QString Write(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(QLatin1String(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", name);
        return file.fileName();
    }
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The middle of row `row` of a side's pane in a window's view.
    static QPoint At(const DiffView &view, int side, int row)
    {
        return QPoint((view.PaneLeft(side) + view.PaneRight(side)) / 2,
                      (row - view.Scroll().top) * view.RowHeight() + view.RowHeight() / 2);
    }
    // The row boundary above row `row` of a side's pane.
    static QPoint Above(const DiffView &view, int side, int row)
    {
        return At(view, side, row) - QPoint(0, view.RowHeight() / 2);
    }
    static void DragRows(DiffView &view, QPoint from, QPoint to,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Press(view, from);
        MoveHeld(view, from + QPoint(0, 5));
        MoveHeld(view, to);
        Release(view, to, modifiers);
    }

private slots:
    void init()
    {
        QVERIFY(PreparePaneTests());
        LiveSettings().SetDropDelete(true);
    }

    void aPressBecomesADragPastFourPixels_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("row");
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<bool>("started");
        QTest::newRow("4 px across") << 0 << 20 << QPoint(4, 0) << false;
        QTest::newRow("4 px down and across") << 0 << 20 << QPoint(-4, 4) << false;
        QTest::newRow("5 px across") << 0 << 20 << QPoint(5, 0) << true;
        QTest::newRow("5 px up") << 0 << 20 << QPoint(0, -5) << true;
        QTest::newRow("a Same row, side 2") << 2 << 30 << QPoint(0, 6) << true;
        QTest::newRow("no line on side 0") << 0 << 60 << QPoint(30, 30) << false;
        QTest::newRow("no line on side 2") << 2 << 22 << QPoint(30, 30) << false;
    }
    void aPressBecomesADragPastFourPixels()
    {
        QFETCH(int, side);
        QFETCH(int, row);
        QFETCH(QPoint, moved);
        QFETCH(bool, started);
        DragView v;
        v.StartDrag(side, row, side, row, moved);
        QCOMPARE(v.Drag().IsActive(), started);
        QCOMPARE(LiveSettings().DragInProgress(), started);
        QCOMPARE(QApplication::overrideCursor() != nullptr, started);
        Release(v.view, v.At(side, row) + moved);
        QVERIFY(!v.Drag().IsActive());
        QVERIFY(!LiveSettings().DragInProgress());
        QVERIFY(!QApplication::overrideCursor());
    }

    void theDropTargetAndItsEffect_data()
    {
        // From the middle of row 22 of pane 2 (a pixel lower is the lower
        // half, whatever the row height).
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<Writable>("writable");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("cursor");
        const Writable all{true, true, true};
        const int bitmap = Qt::BitmapCursor, forbidden = Qt::ForbiddenCursor,
                  arrow = Qt::ArrowCursor;
        QTest::newRow("over a writable pane, lower half")
            << QPoint(0, 1) << all << 2 << 23 << 1 << bitmap;
        QTest::newRow("over a writable pane, upper half")
            << QPoint(0, -2) << all << 2 << 22 << 1 << bitmap;
        QTest::newRow("over a read-only pane")
            << QPoint(0, 1) << Writable{true, true, false} << 2 << 23 << 0 << arrow;
        QTest::newRow("outside on the right, the source writable")
            << QPoint(600, 1) << all << 2 << 23 << 2 << forbidden;
        QTest::newRow("outside on the right, the source read-only")
            << QPoint(600, 1) << Writable{false, true, true} << 2 << 23 << 0 << arrow;
        QTest::newRow("above the view") << QPoint(0, -200) << all << 2 << 15 << 1 << bitmap;
    }
    void theDropTargetAndItsEffect()
    {
        QFETCH(QPoint, offset);
        QFETCH(Writable, writable);
        QFETCH(int, side);
        QFETCH(int, row);
        QFETCH(int, effect);
        QFETCH(int, cursor);
        DragView v;
        v.target.writable = writable;
        v.StartDrag(LeftSide, 20, RightSide, 22, offset);
        QVERIFY(v.Drag().IsActive());
        QCOMPARE(v.Drag().DropSide(), side);
        QCOMPARE(v.Drag().DropRow(), row);
        QCOMPARE(static_cast<int>(v.Drag().Effect()), effect);
        QCOMPARE(static_cast<int>(DragCursor()), cursor);
        QTest::keyClick(&v.view, Qt::Key_Escape);
        QVERIFY(!v.Drag().IsActive());
        QVERIFY(v.target.calls.empty());
    }

    void theMarkerShowsWhereTheRowsGo()
    {
        DragView v;
        v.StartDrag(LeftSide, 20, RightSide, 22, QPoint(0, 1));
        const int y = v.RowTop(23);
        const int x = v.At(RightSide, 23).x();
        QImage image = v.Grab();
        QCOMPARE(image.pixelColor(x, y), QColor(Qt::black));
        QVERIFY(image.pixelColor(x, y + 2) != QColor(Qt::black));
        QVERIFY(image.pixelColor(v.At(LeftSide, 23).x(), y) != QColor(Qt::black));
        // Escape takes it away without a drop.
        QTest::keyClick(&v.view, Qt::Key_Escape);
        image = v.Grab();
        QVERIFY(image.pixelColor(x, y) != QColor(Qt::black));
        QVERIFY(v.target.calls.empty());
    }

    void theReleaseDrops_data()
    {
        QTest::addColumn<QPoint>("offset"); // from the middle of row 24 of pane 2
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("dropDelete");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("into a pane") << QPoint(0, 1) << false << true << 1 << false;
        QTest::newRow("into a pane with Shift") << QPoint(0, 1) << true << true << 1 << false;
        QTest::newRow("outside") << QPoint(600, 1) << false << true << 1 << true;
        QTest::newRow("outside with Shift") << QPoint(600, 1) << true << true << 1 << true;
        QTest::newRow("outside, DropDelete off") << QPoint(600, 1) << false << false << 0 << false;
    }
    void theReleaseDrops()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, shift);
        QFETCH(bool, dropDelete);
        QFETCH(int, calls);
        QFETCH(bool, deleted);
        LiveSettings().SetDropDelete(dropDelete);
        DragView v;
        v.StartDrag(LeftSide, 21, RightSide, 24, offset);
        Release(v.view, v.At(RightSide, 24) + offset, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(int(v.target.calls.size()), calls);
        if (calls == 1) {
            const RecordingTarget::Call &call = v.target.calls.front();
            QCOMPARE(call.deleted, deleted);
            QCOMPARE(call.whole, shift);
            if (!deleted) {
                QCOMPARE(call.side, RightSide);
                QCOMPARE(call.row, 25);
            }
        }
        QVERIFY(!LiveSettings().DragInProgress());
        QVERIFY(!QApplication::overrideCursor());
        LiveSettings().SetDropDelete(true);
    }

    void aRightPressCancelsTheDrag()
    {
        DragView v;
        QSignalSpy menus(&v.view, &DiffView::ContextMenuRequested);
        v.StartDrag(LeftSide, 20, RightSide, 22);
        Mouse(v.view, QEvent::MouseButtonPress, v.At(RightSide, 22), Qt::RightButton,
              Qt::LeftButton | Qt::RightButton);
        QVERIFY(!v.Drag().IsActive());
        Release(v.view, v.At(RightSide, 22));
        QVERIFY(v.target.calls.empty());
        QCOMPARE(menus.count(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    void autoScrollNearTheEdges()
    {
        DragView v;
        v.StartDrag(LeftSide, 45, RightSide, 45);
        const int top = v.view.Scroll().top;
        QCOMPARE(top, 40);
        QCOMPARE(v.Drag().AutoScrollSpeed(), 0);
        const int h = v.view.RowHeight();
        // The top row: ten rows a tick upwards, the target following.
        MoveHeld(v.view, QPoint(v.At(RightSide, 45).x(), 2));
        QCOMPARE(v.Drag().AutoScrollSpeed(), 1);
        QTRY_VERIFY(v.view.Scroll().top < top);
        QCOMPARE((top - v.view.Scroll().top) % 10, 0);
        QCOMPARE(v.Drag().DropRow(), v.view.Scroll().top);
        // Back in the middle: it stops.
        MoveHeld(v.view, v.At(RightSide, v.view.Scroll().top + 5));
        QCOMPARE(v.Drag().AutoScrollSpeed(), 0);
        const int stopped = v.view.Scroll().top;
        QTest::qWait(3 * AutoScrollMs);
        QCOMPARE(v.view.Scroll().top, stopped);
        // The third row from the bottom: one row a tick downwards.
        MoveHeld(v.view, QPoint(v.At(RightSide, 0).x(), v.view.height() - 3 * h + 1));
        QCOMPARE(v.Drag().AutoScrollSpeed(), 4);
        QTRY_VERIFY(v.view.Scroll().top > stopped);
        QTest::keyClick(&v.view, Qt::Key_Escape);
        QVERIFY(v.target.calls.empty());
        QCOMPARE(v.Drag().AutoScrollSpeed(), 0);
    }

    void theWheelDuringADrag()
    {
        DragView v;
        v.StartDrag(LeftSide, 45, RightSide, 45, QPoint(0, 1));
        const QPoint at = v.At(RightSide, 45) + QPoint(0, 1);
        QCOMPARE(v.view.Scroll().top, 40);
        QWheelEvent wheel(QPointF(at), v.view.mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -120),
                          Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&v.view, &wheel);
        const int lines =
            QApplication::wheelScrollLines() > 0 ? QApplication::wheelScrollLines() : 2;
        QCOMPARE(v.view.Scroll().top, 40 + lines);
        QCOMPARE(v.Drag().DropRow(), 46 + lines); // the pointer stayed, the rows moved
        Release(v.view, at);
        QCOMPARE(v.target.calls.size(), 1u);
    }

    // Drag-copy, drag-move and a drop outside with the mouse, double clicks
    // in both panes, then both sides saved.
    void mergingWithTheMouse()
    {
        auto run = StartWindows();
        QVERIFY(run);
        QTemporaryDir dir;
        const QString left = Write(dir, "left.txt", "alpha\nbeta\ngamma\ndelta\nomega\n");
        const QString right = Write(dir, "right.txt", "alpha\nBETA\ngamma\nDELTA\nomega\nplus\n");
        FileFrame *frame = Open(*run, left, right);
        QVERIFY(frame);
        DiffView &view = *frame->View();
        // Rows: alpha, beta|BETA, gamma, delta|DELTA, omega, -|plus.
        QCOMPARE(frame->Session().Job()->ItemCount(), 6);
        // A double click in pane 0 copies to the right; in pane 2 to the
        // left.
        DoubleClick(view, At(view, LeftSide, 1));
        QCOMPARE(frame->Session().Job()->ItemAt(1)->kind, RowKind::Same);
        DoubleClick(view, At(view, RightSide, 3));
        QCOMPARE(frame->Session().Job()->ItemAt(3)->kind, RowKind::Same);
        QCOMPARE(frame->Session().CurrentSide(), RightSide);
        // Nothing on a row that the command does not apply to.
        DoubleClick(view, At(view, LeftSide, 5));
        QCOMPARE(frame->Session().History().Size(), 2);
        // alpha of the left copied onto the right before plus; gamma moved
        // to the left's end; omega dropped outside: gone from the left.
        DragRows(view, At(view, LeftSide, 0), Above(view, RightSide, 5));
        QCOMPARE(frame->Session().Job()->ItemCount(), 7);
        DragRows(view, At(view, LeftSide, 2), Above(view, LeftSide, 7));
        QCOMPARE(frame->Session().Job()->ItemCount(), 8);
        DragRows(view, At(view, LeftSide, 4), QPoint(-30, At(view, LeftSide, 4).y()));
        QCOMPARE(frame->Session().History().Size(), 5);
        QVERIFY(run->application->CommandSet()->Execute(ID_SAVE_ALL));
        QCOMPARE(Read(left), QByteArray("alpha\nbeta\nDELTA\ngamma\n"));
        QCOMPARE(Read(right), QByteArray("alpha\nbeta\ngamma\nDELTA\nomega\nalpha\nplus\n"));
        QVERIFY(run->prompts.asked.empty());
    }

    void aDifferenceDraggedWithShift()
    {
        auto run = StartWindows();
        QVERIFY(run);
        QTemporaryDir dir;
        const QString left = Write(dir, "left.txt", "a\nx1\nx2\nx3\nb\n");
        const QString right = Write(dir, "right.txt", "a\nb\n");
        FileFrame *frame = Open(*run, left, right);
        QVERIFY(frame);
        DiffView &view = *frame->View();
        // Rows: a, x1..x3 left only, b.  The difference dropped outside
        // with Shift goes whole; moved with Shift, the whole run moves.
        DragRows(view, At(view, LeftSide, 2), Above(view, LeftSide, 5), Qt::ShiftModifier);
        QVERIFY(run->application->CommandSet()->Execute(ID_FILE_SAVE));
        QCOMPARE(Read(left), QByteArray("a\nb\nx1\nx2\nx3\n"));
        DragRows(view, At(view, LeftSide, 6), QPoint(view.width() + 20, At(view, LeftSide, 6).y()),
                 Qt::ShiftModifier);
        QVERIFY(run->application->CommandSet()->Execute(ID_FILE_SAVE));
        QCOMPARE(Read(left), QByteArray("a\nb\n"));
    }

    void escapeEndsADragEvenWithAnAcceleratorOnIt()
    {
        auto run = StartWindows();
        QVERIFY(run);
        QTemporaryDir dir;
        FileFrame *frame =
            Open(*run, Write(dir, "left.txt", "a\nb\n"), Write(dir, "right.txt", "a\nc\n"));
        QVERIFY(frame);
        MainFrame *main = run->application->Frame();
        QAction escape(main);
        escape.setShortcut(Qt::Key_Escape);
        main->addAction(&escape);
        QSignalSpy fired(&escape, &QAction::triggered);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        DiffView &view = *frame->View();
        view.setFocus();
        Press(view, At(view, LeftSide, 1));
        MoveHeld(view, At(view, RightSide, 1));
        QVERIFY(view.Drag().IsActive());
        QTest::keyClick(&view, Qt::Key_Escape);
        QVERIFY(!view.Drag().IsActive());
        QCOMPARE(fired.count(), 0);
        Release(view, At(view, RightSide, 1));
        QCOMPARE(frame->Session().History().Size(), 0);
        // Without a drag the accelerator has its key.
        QTest::keyClick(&view, Qt::Key_Escape);
        QCOMPARE(fired.count(), 1);
    }
};

QTEST_MAIN(RowDragTest)
#include "RowDragTest.moc"
