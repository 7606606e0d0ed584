// The text panes in a real file window: the results container's bars and
// their requests, the divider strip, the summary strip's place and clicks,
// the line-number and white-space commands, the context menu, the cursor
// while comparing, and a screenshot of a real pair.
#include "UiTestSupport.h"

#include "gui/HistoryComboBox.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/ChildView.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/DiffView.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/shell/ResultsView.h"
#include "src/ui/shell/SummaryView.h"
#include "src/ui/text/FileFrame.h"

#include <QAbstractSlider>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>

using namespace lmx;

namespace {

// The trailing slash lets a test append a bare file name, as in Panes + "left.txt".
const QString Panes = QStringLiteral(LMX_TEST_DATA "/panes/");

// A file window that counts its layouts.
class CountingFrame : public FileFrame
{
public:
    // Counts from construction on, so layouts caused by adding the window are in it too. Tests
    // take a reading first and compare differences.
    int layouts = 0;
    // Counts the call and then does the real layout, so the window behaves as an ordinary
    // FileFrame. Layouts are counted however they are reached, through a command or directly,
    // because the method is virtual.
    void LayoutPane() override
    {
        ++layouts;
        FileFrame::LayoutPane();
    }
};

// Two files of `lines` lines each, every tenth line different.
struct LongPair
{
    explicit LongPair(int lines)
    {
        QByteArray left, right;
        for (int i = 0; i < lines; ++i) {
            const QByteArray line = "line " + QByteArray::number(i);
            left += line + "\n";
            right += line + (i % 10 == 5 ? " changed\n" : "\n");
        }
        Write(LeftPath(), left);
        Write(RightPath(), right);
    }
    QString LeftPath() const { return dir.filePath(QStringLiteral("left.txt")); }
    QString RightPath() const { return dir.filePath(QStringLiteral("right.txt")); }
    // The local QFile closes on return, which flushes the bytes before a comparison reads them.
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    // Removes the folder and both files when the pair goes out of scope, so a test must keep the
    // pair alive until its comparison has read them.
    QTemporaryDir dir;
};

} // namespace

// Each test starts its own application with Start(), which also fixes the display settings, and
// most then load a pair with Open(), which returns once the comparison is done. From there they
// drive the widgets as a user would, with mouse events, slider actions and commands, and read the
// outcome from the view's scroll state, the session or the widgets' geometry. Expected positions
// are mostly computed from the view itself, so they hold for other fonts and styles.
class TextPanesWindowTest : public QObject
{
    Q_OBJECT

private:
    // Returns null when the application did not start, so callers check the result before using
    // it. The settings are written after the start, and they undo what an earlier test may have
    // changed through LiveSettings().
    std::unique_ptr<StartedApplication> Start()
    {
        auto run = std::make_unique<StartedApplication>();
        if (!run->started)
            return nullptr;
        // Clears the windows the start may have opened, so that a test sees only its own.
        // subWindowList() returns a list of its own, so deleting windows during the loop does not
        // disturb the iteration.
        for (QMdiSubWindow *window : run->application->Frame()->Area()->subWindowList())
            delete window;
        AppSettings &settings = LiveSettings();
        // Row heights and column widths come from the font, so a fixed face and size keep the
        // layout the same from test to test.
        settings.SetFontFace(u"DejaVu Sans Mono");
        settings.SetFontSize(9);
        settings.SetShowMergePane(false);
        // 2 is the value that ID_NO_NUMBERS stores; displayCommands checks the three values.
        settings.SetShowLineNumbers(2);
        settings.SetShowWhiteSpace(false);
        settings.SetViewSummary(true);
        settings.SetMaximizeChildren(true);
        return run;
    }
    // The comparison finishes after OpenFileComparison has returned, so this runs the event loop
    // until the session reports Compared. After 10 seconds without that it returns null, and the
    // caller's QVERIFY ends the test. Checks on rows, bars or the summary strip need the finished
    // state.
    static FileFrame *Open(StartedApplication &run, const QString &left, const QString &right)
    {
        auto *frame = static_cast<FileFrame *>(
            run.application->Frame()->OpenFileComparison(FromQString(left), FromQString(right)));
        const bool compared = QTest::qWaitFor(
            [frame] { return frame->Session().State() == ComparisonState::Compared; }, 10000);
        return compared ? frame : nullptr;
    }
    static ResultsView &Results(ChildFrame &frame) { return frame.Pane()->Results(); }
    // Brings the actions' enabled and checked states up to date at once, so a test can read them
    // right after a command.
    static void Update(StartedApplication &run) { run.application->CommandSet()->UpdateNow(); }

private slots:
    void barsFollowTheState()
    {
        auto run = Start();
        QVERIFY(run);
        ChildFrame *empty = run->application->Frame()->NewFileComparison();
        ResultsView &before = Results(*empty);
        // A window without a comparison has no bars at all, which is why the view then takes the
        // container's full height.
        for (int side = 0; side < 3; ++side)
            QVERIFY(before.HorizontalBar(side)->isHidden());
        QVERIFY(before.VerticalBar()->isHidden());
        QCOMPARE(before.View()->height(), before.height());
        QCOMPARE(ResultsView::MinimumSize(), QSize(300, 150));

        // Few rows: the bars under panes 0 and 2, no vertical bar, the view
        // as wide as the container.
        FileFrame *frame = Open(*run, Panes + "left.txt", Panes + "right.txt");
        QVERIFY(frame);
        ResultsView &results = Results(*frame);
        DiffView *view = results.View();
        QVERIFY(!results.HorizontalBar(LeftSide)->isHidden());
        QVERIFY(results.HorizontalBar(MergeSide)->isHidden());
        QVERIFY(!results.HorizontalBar(RightSide)->isHidden());
        QVERIFY(results.VerticalBar()->isHidden());
        QCOMPARE(view->width(), results.width());
        const QScrollBar *left = results.HorizontalBar(LeftSide);
        // The left bar starts at its pane's edge, while the bars of the other panes start 4 pixels
        // further in.
        QCOMPARE(left->x(), view->PaneLeft(LeftSide));
        QCOMPARE(left->width(), view->PaneRight(LeftSide) - 4);
        QCOMPARE(left->y(), view->height());
        QCOMPARE(results.HorizontalBar(RightSide)->x(), view->PaneLeft(RightSide) + 4);
        // Whole rows only: the integer division drops a partly shown last row. A view 405 pixels
        // high with rows of 16 would count 25.
        QCOMPARE(view->Scroll().visible, view->height() / view->RowHeight());

        // The merge pane brings the middle bar.
        LiveSettings().SetShowMergePane(true);
        // The new setting reaches this window through a layout, so the test asks for one before
        // looking at the bar.
        frame->LayoutPane();
        QVERIFY(!results.HorizontalBar(MergeSide)->isHidden());
        QCOMPARE(results.HorizontalBar(MergeSide)->x(), view->PaneLeft(MergeSide) + 4);
    }

    void verticalBarAndItsRequests()
    {
        auto run = Start();
        QVERIFY(run);
        LongPair pair(500);
        FileFrame *frame = Open(*run, pair.LeftPath(), pair.RightPath());
        QVERIFY(frame);
        ResultsView &results = Results(*frame);
        DiffView *view = results.View();
        QScrollBar *vertical = results.VerticalBar();
        QVERIFY(!vertical->isHidden());
        QCOMPARE(vertical->x(), view->PaneRight(RightSide));
        QCOMPARE(view->width(), results.width() - vertical->width());
        const int visible = view->Scroll().visible;
        // The last top row is the one that puts the final row at the bottom of the view. With 30
        // visible rows the range would be 0 to 470.
        QCOMPARE(vertical->maximum(), 500 - visible);
        QCOMPARE(vertical->pageStep(), visible);

        // triggerAction() emits actionTriggered as a click on the bar does, whereas setValue()
        // would only report a changed value. The checks go through one line, one page, the end, a
        // step past the end that must change nothing, and back to the start.
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(view->Scroll().top, 1);
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(view->Scroll().top, 1 + visible);
        QCOMPARE(vertical->value(), 1 + visible);
        vertical->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(view->Scroll().top, 500 - visible);
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(view->Scroll().top, 500 - visible);
        vertical->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(view->Scroll().top, 0);

        // The horizontal bars move together, by 4 columns a line, 100 a
        // page; the keys go on to column 1900 past the thumb's end.
        QScrollBar *right = results.HorizontalBar(RightSide);
        right->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(view->Scroll().column, 4);
        QCOMPARE(results.HorizontalBar(LeftSide)->value(), 4);
        right->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(view->Scroll().column, 104);
        // 104 + 2000 would be 2104, which the view cuts to 1900. The bar can only show its own
        // maximum, and SliderToMinimum must still lead back to column 0 from there.
        view->ScrollColumns(2000);
        QCOMPARE(view->Scroll().column, 1900);
        QCOMPARE(results.HorizontalBar(LeftSide)->value(),
                 results.HorizontalBar(LeftSide)->maximum());
        results.HorizontalBar(LeftSide)->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(view->Scroll().column, 0);

        // The summary strip runs beside the vertical bar's track.
        ChildView &pane = *frame->Pane();
        // The strip starts one pixel below the bar's upper arrow. The arrow's height is taken from
        // the style's scroll bar extent: an extent of 16 puts the strip 17 pixels below the top of
        // the results.
        const int arrow = pane.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &pane);
        QCOMPARE(pane.Summary()->geometry(), pane.SummaryRect());
        QCOMPARE(pane.Summary()->y(), results.y() + arrow + 1);
        QVERIFY(pane.Summary()->isVisible());
    }

    void dividerStrip()
    {
        auto run = Start();
        QVERIFY(run);
        FileFrame *frame = Open(*run, Panes + "left.txt", Panes + "right.txt");
        QVERIFY(frame);
        ResultsView &results = Results(*frame);
        DiffView *view = results.View();
        const int before = view->DividerX(0);
        // Two pixels below the view, level with the horizontal bars, so the mouse events go to the
        // container and not to the view.
        const int y = view->height() + 2;
        QTest::mouseMove(&results, QPoint(before, y));
        QCOMPARE(results.cursor().shape(), Qt::SizeHorCursor);
        // The press has to land on the divider to begin the drag; the move and the release then
        // carry it 100 pixels to the left.
        QTest::mousePress(&results, Qt::LeftButton, {}, QPoint(before, y));
        QTest::mouseMove(&results, QPoint(before - 100, y));
        QTest::mouseRelease(&results, Qt::LeftButton, {}, QPoint(before - 100, y));
        // The divider ends one pixel right of the release point: starting at 400, a release at 300
        // leaves it at 301.
        QCOMPARE(view->DividerX(0), before - 100 + 1); // f = (x + 0.5) / w
        // The right box follows the divider.
        QCOMPARE(frame->Pane()->Box(RightSide).x(), results.x() + view->DividerX(0) + 5);
        QCOMPARE(results.HorizontalBar(RightSide)->x(), view->PaneLeft(RightSide) + 4);
    }

    void summaryStrip()
    {
        auto run = Start();
        QVERIFY(run);
        FileFrame *frame = Open(*run, Panes + "left.txt", Panes + "right.txt");
        QVERIFY(frame);
        ChildView &pane = *frame->Pane();
        SummaryView *summary = pane.Summary();
        DiffView *view = pane.Results().View();
        // As tall as the rows: from R + 17 to R + 17 + the rows + 2.
        QVERIFY(summary->isVisible());
        QCOMPARE(summary->width(), SummaryView::StripWidth);
        QCOMPARE(summary->height(), view->TotalHeight() + 2);
        // QRect::right() is the last pixel inside, so + 1 gives the first one outside and 4 is the
        // gap before the strip.
        QCOMPARE(summary->x(), pane.Results().geometry().right() + 1 + 4);
        QCOMPARE(summary->cursor().shape(), Qt::PointingHandCursor);
        // A click jumps to the row under it and tells the window.
        QTest::mouseClick(summary, Qt::LeftButton, {}, QPoint(4, summary->height() * 5 / 8 + 1));
        QCOMPARE(frame->Session().CurrentRow(), 5);
        // Without the strip, none.
        LiveSettings().SetViewSummary(false);
        frame->LayoutPane();
        QVERIFY(summary->isHidden());
        // Two empty files compare without rows: hidden, its place kept.
        LiveSettings().SetViewSummary(true);
        LongPair none(0);
        FileFrame *empty = Open(*run, none.LeftPath(), none.RightPath());
        QVERIFY(empty);
        QCOMPARE(empty->Session().Job()->ItemCount(), 0);
        QVERIFY(empty->Pane()->Summary()->isHidden());
    }

    void displayCommands()
    {
        auto run = Start();
        QVERIFY(run);
        Commands &commands = *run->application->CommandSet();
        MainFrame *main = run->application->Frame();
        // Start() turned this on; with it off, a display command lays out both windows, which the
        // counts below rely on.
        LiveSettings().SetMaximizeChildren(false);
        auto *first = static_cast<CountingFrame *>(main->AddChild(new CountingFrame));
        // Added last, so this is the active window when the counts are compared.
        auto *second = static_cast<CountingFrame *>(main->AddChild(new CountingFrame));
        Update(*run);
        // The order matters: each command's index here is the value it stores, 0 for row numbers,
        // 1 for line numbers and 2 for none.
        const int ids[] = {ID_ROW_NUMBERS, ID_LINE_NUMBERS, ID_NO_NUMBERS};
        for (int chosen = 0; chosen < 3; ++chosen) {
            QVERIFY(commands.Execute(ids[chosen]));
            QCOMPARE(LiveSettings().ShowLineNumbers(), chosen);
            Update(*run);
            // The three actions act as a group: exactly the chosen one is checked, and all stay
            // enabled.
            for (int i = 0; i < 3; ++i) {
                QAction *action = commands.Action(ids[i]);
                QVERIFY(action->isEnabled());
                QCOMPARE(action->isChecked(), i == chosen);
            }
        }
        QVERIFY(commands.Execute(ID_LINE_NUMBERS));
        const bool shown = LiveSettings().ShowWhiteSpace();
        QVERIFY(commands.Execute(ID_VIEW_WHITE_SPACE));
        QCOMPARE(LiveSettings().ShowWhiteSpace(), !shown);
        Update(*run);
        QCOMPARE(commands.Action(ID_VIEW_WHITE_SPACE)->isChecked(), !shown);
        // Every window is laid out again, or with MaximizeChildren the
        // active one alone.
        const int firstBefore = first->layouts;
        const int secondBefore = second->layouts;
        QVERIFY(commands.Execute(ID_VIEW_WHITE_SPACE));
        QCOMPARE(first->layouts, firstBefore + 1);
        QCOMPARE(second->layouts, secondBefore + 1);
        LiveSettings().SetMaximizeChildren(true);
        QVERIFY(commands.Execute(ID_ROW_NUMBERS));
        // The first window stays at one more layout than before; the active second one gets its
        // second.
        QCOMPARE(first->layouts, firstBefore + 1);
        QCOMPARE(second->layouts, secondBefore + 2);
    }

    void contextMenu()
    {
        auto run = Start();
        QVERIFY(run);
        FileFrame *frame = Open(*run, Panes + "left.txt", Panes + "right.txt");
        QVERIFY(frame);
        DiffView *view = frame->Pane()->Results().View();
        QMenu *menu = run->application->Frame()->ContextMenu(view->ContextMenuId());
        QVERIFY(menu);
        QVERIFY(
            menu->actions().contains(run->application->CommandSet()->Action(ID_CLIPBOARD_LINE)));
        bool shown = false;
        QPoint at;
        // Queued before the press because the menu is open while the press is still being handled,
        // and this closes it so that the press can return. If no menu is up, shown stays false and
        // the check after the press fails.
        QTimer::singleShot(0, [&] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                shown = popup == menu;
                at = popup->pos();
                popup->close();
            }
        });
        // 30 pixels into the right pane and 2 pixels into row 3, so the right press must also make
        // that row and side current, as checked below.
        const QPoint click(view->PaneLeft(RightSide) + 30, view->RowHeight() * 3 + 2);
        QTest::mousePress(view, Qt::RightButton, {}, click);
        QVERIFY(shown);
        QCOMPARE(frame->Session().CurrentRow(), 3);
        QCOMPARE(frame->Session().CurrentSide(), RightSide);
        QCOMPARE(at, view->mapToGlobal(click));
    }

    void waitCursorWhileComparing()
    {
        auto run = Start();
        QVERIFY(run);
        LongPair pair(20);
        // Opened directly, since Open() would return only after the comparison, when the wait
        // cursor is gone.
        auto *frame = static_cast<FileFrame *>(run->application->Frame()->OpenFileComparison(
            FromQString(pair.LeftPath()), FromQString(pair.RightPath())));
        DiffView *view = frame->Pane()->Results().View();
        // The window shows "Comparing..." for at least 200 ms.
        QCOMPARE(int(frame->Session().State()), int(ComparisonState::Comparing));
        QCOMPARE(view->cursor().shape(), Qt::WaitCursor);
        // Runs the event loop until the result arrives; the checks above ran before any such wait
        // and so saw the comparing state.
        QTRY_VERIFY(frame->Session().State() == ComparisonState::Compared);
        QVERIFY(view->cursor().shape() != Qt::WaitCursor);
    }

    // A real pair at 1000 x 700 with line numbers and white space, kept
    // beside the test for a look.
    void screenshot()
    {
        auto run = Start();
        QVERIFY(run);
        LiveSettings().SetShowLineNumbers(1);
        LiveSettings().SetShowWhiteSpace(true);
        MainFrame *main = run->application->Frame();
        main->resize(1000, 700);
        FileFrame *frame = Open(*run, QStringLiteral(LMX_TEST_DATA "/report/left.c"),
                                QStringLiteral(LMX_TEST_DATA "/report/right.c"));
        QVERIFY(frame);
        // Laid out once more after the comparison, so that the picture shows the final
        // arrangement.
        frame->LayoutPane();
        // Relative to the working directory of the run; mkpath() also succeeds when the folder
        // already exists.
        const QString folder = QDir::current().filePath(QStringLiteral("screenshots"));
        QVERIFY(QDir().mkpath(folder));
        // grab() renders the widget itself, so other windows on the screen do not get into the
        // picture. Its size is in device pixels, so the check below expects a pixel ratio of 1; a
        // ratio of 2 would give 2000 x 1400.
        const QImage shot = main->grab().toImage();
        QCOMPARE(shot.size(), QSize(1000, 700));
        QVERIFY(shot.save(QDir(folder).filePath(QStringLiteral("text-panes.png"))));
    }
};

// Supplies main() with the application object that widgets need and runs the private slots as
// tests. The .moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TextPanesWindowTest)
#include "TextPanesWindowTest.moc"
