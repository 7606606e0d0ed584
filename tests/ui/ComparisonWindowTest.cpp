// The comparison windows run comparisons: the life of one comparison in the
// main window (comparing, then compared, with the count, caption and tab),
// the failure messages in the panel, a comparison held on its worker
// (Enter, swap and close meanwhile), where the current row goes, the
// identical message, and the selection pane's boxes, browse buttons, drops,
// swap, merge pane and indicators.
#include "FakePrompts.h"
#include "TestJobs.h"
#include "UiTestSupport.h"

#include "gui/HistoryComboBox.h"
#include "gui/HoverButton.h"
#include "gui/StaticImage.h"
#include "rare/FileSystem.h"
#include "rare/Registry.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/text/TextComparisonJob.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/ChildFrame.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/CompletionRelay.h"
#include "src/ui/shell/DiffView.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/shell/MdiTabBar.h"
#include "src/ui/shell/ResultsView.h"
#include "src/ui/text/FileFrame.h"
#include "src/ui/text/FileView.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QStyle>

#include <atomic>
#include <future>

using namespace lmx;

namespace {

// Ends in a slash, so a file name can be appended directly.
const QString DataFolder = QStringLiteral(LMX_TEST_DATA "/diff/");

// Expected texts are read from the resources, so rewording a message does not break the tests.
QString Text(int id)
{
    return ToQString(rare::LoadResString(id));
}

// A file window whose comparisons are test jobs: `kinds` as rows, the paths
// given, each run waiting for `gate` when it is set.  It counts the jobs it
// made; `destroyed`, when set, counts the jobs that went (it must outlive
// them, so it is the test's, not the frame's).
class TestFrame : public FileFrame
{
public:
    // Read when a job is made, so it has to be set before Compare.
    std::vector<RowKind> kinds;
    // The pair the next job reports. Changing one between two runs makes the second a comparison
    // of other files.
    std::array<rare::String, 2> jobPaths{u"/left", u"/right"};
    // Shared, because more than one job may wait for the same gate.
    std::shared_future<void> gate;
    std::atomic<int> *destroyed = nullptr;
    int made = 0;

protected:
    // Replaces the real file comparison with a job whose rows are known beforehand, so the tests
    // of the window need no files and no diff program.
    std::unique_ptr<ComparisonJob> MakeComparison() override
    {
        ++made;
        // The job is made without rows and filled below, since an initializer list cannot be built
        // from the vector.
        auto job = std::make_unique<TestJob>(std::initializer_list<RowKind>{}, destroyed, gate);
        for (const RowKind kind : kinds)
            job->items.push_back(std::make_unique<ResultItem>(kind));
        job->paths[LeftSide] = jobPaths[0];
        job->paths[RightSide] = jobPaths[1];
        return job;
    }
};

// Imitates a drag by sending the two events itself. The enter event comes first, as in a real
// drag, so the target can accept the data before the drop. sendEvent returns after the event was
// handled, so the data can live on the stack and callers can check the result at once.
void DropOn(QWidget &target, QPoint at, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
}

} // namespace

class ComparisonWindowTest : public QObject
{
    Q_OBJECT

private:
    // Gives a running application without comparison windows, so window counts and tab indexes
    // start from zero. The result is null when the start failed, which each test checks before
    // using it.
    std::unique_ptr<StartedApplication> Start()
    {
        auto run = std::make_unique<StartedApplication>();
        if (!run->started)
            return nullptr;
        // subWindowList returns a list of its own, so deleting the windows does not disturb the
        // loop.
        for (QMdiSubWindow *window : Frame(*run)->Area()->subWindowList())
            delete window;
        Update(*run);
        return run;
    }
    static MainFrame *Frame(StartedApplication &run) { return run.application->Frame(); }
    // Brings the commands up to date at once, so a check need not wait for the application to do
    // it.
    static void Update(StartedApplication &run) { run.application->CommandSet()->UpdateNow(); }
    // Opening a pair also starts its comparison: lifeCycleOfAFilePair finds the window in the
    // Comparing state right after this call.
    static FileFrame *OpenFiles(StartedApplication &run, const QString &left, const QString &right)
    {
        return static_cast<FileFrame *>(
            Frame(run)->OpenFileComparison(FromQString(left), FromQString(right)));
    }
    // The window has no comparison yet, so a test can set rows, paths and gate before it calls
    // Compare. From here on the frame goes with its subwindow: closing that deletes it.
    static TestFrame *AddTestFrame(StartedApplication &run)
    {
        auto *frame = new TestFrame;
        Frame(run)->AddChild(frame);
        return frame;
    }
    // Asks the frame directly, without the command set. A command the frame does not claim counts
    // as disabled.
    static bool Enabled(ChildFrame &frame, int id)
    {
        CommandState state;
        return frame.Update(id, state) && state.enabled;
    }
    // Runs the event loop until the comparison has ended either way, because its result arrives
    // through events. Callers that care which way it ended check the state or the result
    // themselves.
    static void WaitCompared(ChildFrame &frame)
    {
        QTRY_VERIFY(frame.Session().State() == ComparisonState::Compared ||
                    frame.Session().State() == ComparisonState::Failed);
    }
    // The view's pixels with the state's panel.
    static QImage Shot(ChildFrame &frame)
    {
        // grab draws the view into a picture even when other windows cover it. The fixed format
        // matters because images of different formats do not compare equal.
        return frame.View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Checks the panel that `frame`'s view shows: the message, its colour
    // inside the frame, and the icon drawn where it belongs.
    static void CheckPanel(ChildFrame &frame, const PanelMessage &expected)
    {
        DiffView *view = frame.View();
        const std::optional<PanelMessage> shown = view->ShownMessage();
        QVERIFY(shown.has_value());
        QCOMPARE(shown->id, expected.id);
        QVERIFY(shown->icon == expected.icon);
        // The view computes the layout itself, so the checks follow the panel wherever the view's
        // size puts it.
        const MessagePanelLayout layout = view->PanelLayoutOf(*shown);
        const QImage image = Shot(frame);
        const QColor panel(255, 255, 225);
        // Five pixels in from the corner is past the frame line and inside the filled area.
        QCOMPARE(image.pixelColor(layout.panel.left() + 5, layout.panel.top() + 5), panel);
        QCOMPARE(image.pixelColor(layout.panel.topLeft()), image.pixelColor(0, 0)); // cut corner
        // Guards the checks above: were the background the same colour as the panel, they would
        // pass without any panel.
        QVERIFY(image.pixelColor(0, 0) != panel);
        if (expected.icon == Prompts::Icon::None)
            return;
        // Whatever is not a warning is compared with the information icon. The callers pass None,
        // Warning or Information; the panel with the error icon is checked through ShownMessage
        // instead.
        const QStyle::StandardPixmap kind = expected.icon == Prompts::Icon::Warning
                                                ? QStyle::SP_MessageBoxWarning
                                                : QStyle::SP_MessageBoxInformation;
        QImage icon(32, 32, QImage::Format_RGB32);
        // The icon has transparent parts, so it is drawn over the panel's colour, as in the view.
        // Only then can the two pictures match pixel for pixel.
        icon.fill(panel);
        QPainter painter(&icon);
        painter.drawPixmap(0, 0, view->style()->standardIcon(kind).pixmap(32, 32));
        painter.end();
        QCOMPARE(image.copy(QRect(layout.icon, QSize(32, 32))), icon);
    }

private slots:
    // Follows one real pair through opening, comparing and the result, then checks what the result
    // changes around it: count, tab, title, histories, settings and commands.
    void lifeCycleOfAFilePair()
    {
        auto run = Start();
        QVERIFY(run);
        FileFrame *frame = OpenFiles(*run, DataFolder + "left.txt", DataFolder + "right.txt");
        QCOMPARE(frame->Session().State(), ComparisonState::Comparing);
        QVERIFY(!Enabled(*frame, ID_COMPARE));
        Update(*run);
        CheckPanel(*frame, {StrComparingMessage, Prompts::Icon::None});
        WaitCompared(*frame);
        QCOMPARE(frame->Session().State(), ComparisonState::Compared);
        Update(*run);
        // The two data files differ in two places; editing them changes this text and the row
        // expected below.
        QCOMPARE(Frame(*run)->DifferencePane()->text(), QStringLiteral("2 differences"));
        // Start removed the other windows, so this comparison has the first tab.
        QCOMPARE(Frame(*run)->TabBar()->tabText(0), QStringLiteral("left.txt - right.txt"));
        // The main window's title is not checked when the comparison window is maximized.
        QVERIFY(Frame(*run)->windowTitle().contains(QStringLiteral("left.txt - right.txt")) ||
                frame->SubWindow()->isMaximized());
        QVERIFY(frame->View()->ShownMessage() == std::nullopt);
        // The boxes went into their histories and the settings.
        QCOMPARE(LiveSettings().LeftFileHistory().Count(), 1);
        // The settings keep the full path, while the tab shows just the file name.
        QCOMPARE(ToQString(rare::Profile().ReadString(SettingsSection, u"RightFile.text", u"")),
                 DataFolder + "right.txt");
        QVERIFY(Enabled(*frame, ID_NEXT_DIFFERENCE));
        // Goes through the command set, as a menu or key would, and lands on row 1, where the
        // first difference of the data files begins.
        QVERIFY(run->application->CommandSet()->Execute(ID_NEXT_DIFFERENCE));
        QCOMPARE(frame->Session().CurrentRow(), 1);
        // Undo has nothing to undo yet.
        CommandState undo;
        // The frame claims undo although it is disabled, and supplies the text that says why.
        QVERIFY(frame->Update(ID_EDIT_UNDO, undo));
        QVERIFY(!undo.enabled);
        QCOMPARE(undo.text.value_or(QString()), Text(StrCannotUndo));
    }

    void failuresShowTheirMessage()
    {
        auto run = Start();
        QVERIFY(run);
        FileFrame *frame = OpenFiles(*run, DataFolder + "missing.txt", DataFolder + "right.txt");
        WaitCompared(*frame);
        // The right file exists, so the missing left one is the sole reason for the failure.
        QCOMPARE(frame->Session().LastResult(), ResultCode::LeftFileMissing);
        CheckPanel(*frame, {StrLeftFileMissing, Prompts::Icon::Warning});
        QVERIFY(!Enabled(*frame, ID_NEXT_DIFFERENCE));
        Update(*run);
        // A failed comparison has no count, so the pane is hidden and does not show a zero.
        QVERIFY(Frame(*run)->DifferencePane()->isHidden());

        // No diff program anywhere: neither in the installation folder nor
        // on PATH.
        QTemporaryDir empty;
        const QByteArray path = qgetenv("PATH");
        // PATH now names just an empty folder, so a search along it finds nothing. It has to stay
        // so until the comparison has ended, because the work is done on another thread.
        qputenv("PATH", QFile::encodeName(empty.path()));
        // Names an existing file this time; otherwise the missing file would be reported again
        // instead of the missing program.
        frame->FilePane().SetPath(LeftSide, DataFolder + "left.txt");
        frame->Compare();
        WaitCompared(*frame);
        // Put back before the next check. A failed check returns from its function, but one inside
        // WaitCompared leaves just that helper, so this line is still reached.
        qputenv("PATH", path);
        QCOMPARE(frame->Session().LastResult(), ResultCode::DiffMissing);
        QVERIFY(frame->View()->ShownMessage() ==
                (PanelMessage{StrDiffProgramMissing, Prompts::Icon::Error}));
    }

    // Asks the view for the message of each code directly, without running a comparison, so
    // failures that are hard to provoke are covered too.
    void failureMessagesOfTheTextView()
    {
        auto run = Start();
        QVERIFY(run);
        ChildFrame *frame = Frame(*run)->NewFileComparison();
        using Icon = Prompts::Icon;
        // The ids are written as numbers, so renumbering a string has to be followed here. An
        // empty message means that the code shows no panel.
        const struct
        {
            ResultCode code;
            std::optional<PanelMessage> message;
        } cases[] = {
            {ResultCode::DiffMissing, PanelMessage{2106, Icon::Error}},
            {ResultCode::DiffNotStarted, PanelMessage{2107, Icon::Error}},
            {ResultCode::DiffOutputUnusable, PanelMessage{2108, Icon::Error}},
            {ResultCode::LeftFileMissing, PanelMessage{2103, Icon::Warning}},
            {ResultCode::MergeFileMissing, PanelMessage{2104, Icon::Warning}},
            {ResultCode::RightFileMissing, PanelMessage{2105, Icon::Warning}},
            {ResultCode::FileChanged, PanelMessage{2110, Icon::Warning}},
            {ResultCode::Cancelled, std::nullopt}, // never shown
        };
        for (const auto &c : cases)
            QVERIFY2(frame->View()->ErrorMessage(c.code) == c.message,
                     qPrintable(QString::number(static_cast<int>(c.code))));
    }

    void beforeAComparisonTheEmptyMessage()
    {
        auto run = Start();
        QVERIFY(run);
        ChildFrame *frame = Frame(*run)->NewFileComparison();
        Update(*run);
        // A new window has compared nothing, so it shows a hint as information and not as a
        // warning.
        CheckPanel(*frame, {StrFileEmptyMessage, Prompts::Icon::Information});
        // An empty window's title names the hint on both sides.
        QCOMPARE(frame->Title(), Text(StrFileHint) + " - " + Text(StrFileHint));
    }

    // Holds a job on its worker with a gate that the test opens. While it is closed the comparison
    // cannot end, so what the window refuses meanwhile does not depend on timing.
    void aRunningComparisonHoldsTheWindow()
    {
        auto run = Start();
        QVERIFY(run);
        std::promise<void> gate;
        std::atomic<int> destroyed = 0;
        TestFrame *frame = AddTestFrame(*run);
        // The job waits on this future until set_value is called on the promise below.
        frame->gate = gate.get_future().share();
        frame->destroyed = &destroyed;
        frame->Compare();
        QCOMPARE(frame->made, 1);
        // Enter in a box, the compare command and swap: nothing starts or
        // moves while the job builds the model.
        QTest::keyClick(&frame->FilePane().Box(LeftSide), Qt::Key_Return);
        frame->Compare();
        // Still one job: neither Enter nor the direct call to Compare made a second.
        QCOMPARE(frame->made, 1);
        QVERIFY(!Enabled(*frame, ID_COMPARE));
        QVERIFY(!Enabled(*frame, ID_SWAP_SIDES));
        // Closing does not wait for the worker; the job goes exactly once,
        // when it arrives.
        QPointer<TestFrame> watch(frame);
        // The frame is not deleted within close itself, so the next line runs the event loop until
        // the guarded pointer turns null.
        frame->SubWindow()->close();
        QTRY_VERIFY(watch.isNull());
        // The window is gone but its job is not: the worker is still held at the gate, and
        // deleting the job now would pull it from under a running thread.
        QCOMPARE(destroyed.load(), 0);
        gate.set_value();
        // Waits up to five seconds for the worker to finish. The job itself is deleted later, when
        // the event loop delivers it, hence the retrying check below.
        QVERIFY(run->application->Relay().WaitForWorkers(5000));
        QTRY_COMPARE(destroyed.load(), 1);
        // Gives a second delivery or deletion time to show: the count must still be 1 afterwards.
        QTest::qWait(50);
        QCOMPARE(destroyed.load(), 1);
    }

    // The second window is opened while the first still compares and so becomes the active one.
    // The completion of the first must not bring it forward.
    void aComparisonBehindLeavesTheFrontWindowInFront()
    {
        auto run = Start();
        QVERIFY(run);
        TestFrame *behind = AddTestFrame(*run);
        behind->kinds = {RowKind::LeftOnly};
        behind->Compare();
        ChildFrame *front = Frame(*run)->NewFileComparison();
        WaitCompared(*behind);
        QCOMPARE(Frame(*run)->ActiveChild(), front);
    }

    void currentRowAfterACompletion()
    {
        auto run = Start();
        QVERIFY(run);
        TestFrame *frame = AddTestFrame(*run);
        // Rows 0, 1 and 3 are the same on both sides; the differences are at rows 2 and 4.
        frame->kinds = {RowKind::Same, RowKind::Same, RowKind::LeftOnly, RowKind::Same,
                        RowKind::RightOnly};
        frame->Compare();
        WaitCompared(*frame);
        frame->Session().SetCurrentRow(3);
        frame->Compare(); // the same two paths: the row stays
        WaitCompared(*frame);
        QCOMPARE(frame->Session().CurrentRow(), 3);
        // Another right path makes this a new pair, so the kept row 3 no longer means anything and
        // the current row goes back to 0.
        frame->jobPaths[1] = u"/other";
        frame->Compare();
        WaitCompared(*frame);
        QCOMPARE(frame->Session().CurrentRow(), 0);

        // With ScrollToFirst, row 0 not in a difference: the first
        // difference below becomes current.
        LiveSettings().SetScrollToFirst(true);
        // Starts from row 4, itself a difference, to show that the setting wins over keeping the
        // row for the same pair: the result is 2, the first difference from the top.
        frame->Session().SetCurrentRow(4);
        frame->Compare();
        WaitCompared(*frame);
        QCOMPARE(frame->Session().CurrentRow(), 2);
        LiveSettings().SetScrollToFirst(false);
    }

    // A quick comparison would make its message flash by, so the window holds a finished result
    // back until the minimum time is over.
    void aSuccessShowsAfterTheComparingMessage()
    {
        auto run = Start();
        QVERIFY(run);
        TestFrame *frame = AddTestFrame(*run);
        frame->kinds = {RowKind::Same};
        QElapsedTimer clock;
        // Started before Compare, so the measured time cannot be shorter than the window's own.
        clock.start();
        frame->Compare();
        QVERIFY(run->application->Relay().WaitForWorkers(5000));
        // The worker has ended and its result has been delivered, so the state checked next is
        // held by the minimum time and not by unfinished work.
        QCoreApplication::processEvents(); // the job has arrived
        QCOMPARE(frame->Session().State(), ComparisonState::Comparing);
        WaitCompared(*frame);
        QVERIFY(clock.elapsed() >= ChildFrame::MinimumComparingMs);
    }

    void identicalMessage_data()
    {
        QTest::addColumn<bool>("message");
        // Stands for a start from the command line by setting CloseWhenIdentical. It asks for
        // closing, which happens only together with the message.
        QTest::addColumn<bool>("fromCommandLine");
        QTest::newRow("off") << false << true;
        QTest::newRow("on") << true << false;
        QTest::newRow("on, from the command line") << true << true;
    }
    void identicalMessage()
    {
        QFETCH(bool, message);
        QFETCH(bool, fromCommandLine);
        auto run = Start();
        QVERIFY(run);
        LiveSettings().SetIdenticalMessage(message);
        LiveSettings().SetCloseWhenIdentical(fromCommandLine);
        // The same file on both sides is sure to be identical.
        FileFrame *frame = OpenFiles(*run, DataFolder + "left.txt", DataFolder + "left.txt");
        WaitCompared(*frame);
        // The whole list is compared, so a second message would fail as well as a missing one.
        QCOMPARE(run->prompts.Texts(),
                 message ? QStringList{Text(StrFilesIdentical)} : QStringList());
        QVERIFY(!LiveSettings().CloseWhenIdentical()); // cleared whatever happened
        // Lets the event loop run, so that a close which is still pending happens before the
        // window's visibility is checked.
        QTest::qWait(20);
        // Hidden in one row of the three: with the message off, or without the command line's
        // request, the window stays open.
        QCOMPARE(Frame(*run)->isVisible(), !(message && fromCommandLine));
        LiveSettings().SetIdenticalMessage(false);
    }

    void typingRetitlesStoresAndEnterCompares()
    {
        auto run = Start();
        QVERIFY(run);
        auto *frame = static_cast<FileFrame *>(Frame(*run)->NewFileComparison());
        HistoryComboBox &left = frame->FilePane().Box(LeftSide);
        // The keys go in one by one, as typed. The title then shows the name part "ab" for the
        // left side and the hint for the empty right one.
        QTest::keyClicks(&left, "/x/ab");
        QCOMPARE(frame->Title(), QStringLiteral("ab - ") + Text(StrFileHint));
        QTest::keyClick(&left, Qt::Key_C);
        QCOMPARE(frame->Title(), QStringLiteral("abc - ") + Text(StrFileHint));
        // The text is stored with the last key, before Enter and before any comparison.
        QCOMPARE(ToQString(rare::Profile().ReadString(SettingsSection, u"LeftFile.text", u"")),
                 QStringLiteral("/x/abc"));
        // Enter starts the comparison although the right box is empty. It fails on the left side,
        // since /x/abc does not exist.
        QTest::keyClick(&left, Qt::Key_Return);
        QCOMPARE(frame->Session().State(), ComparisonState::Comparing);
        WaitCompared(*frame);
        QCOMPARE(frame->Session().LastResult(), ResultCode::LeftFileMissing);
        // A usable text went into the history; the empty right box did not.
        QCOMPARE(LiveSettings().LeftFileHistory().Count(), 1);
        QCOMPARE(LiveSettings().RightFileHistory().Count(), 0);
        // A relative text is compared against the start-up folder.
        QCOMPARE(frame->FilePane().ComparedPath(RightSide), QString());
        left.SetText(QStringLiteral("rel.txt"));
        QCOMPARE(frame->FilePane().ComparedPath(LeftSide),
                 ToQString(rare::StartFolder()) + QStringLiteral("/rel.txt"));
    }

    // A new window fills its outer boxes from the stored texts, so the second one starts with what
    // was set in the first.
    void textsComeBackInTheNextWindow()
    {
        auto run = Start();
        QVERIFY(run);
        auto *first = static_cast<FileFrame *>(Frame(*run)->NewFileComparison());
        // The sides count from left to right, with the merge side in the middle: the left box gets
        // /t/0.txt, the merge box /t/1.txt and the right box /t/2.txt.
        for (int side : {0, 1, 2})
            first->FilePane().SetPath(side, QStringLiteral("/t/%1.txt").arg(side));
        auto *second = static_cast<FileFrame *>(Frame(*run)->NewFileComparison());
        QCOMPARE(second->FilePane().PathOf(LeftSide), QStringLiteral("/t/0.txt"));
        QCOMPARE(second->FilePane().PathOf(MergeSide), QString()); // not brought back
        QCOMPARE(second->FilePane().PathOf(RightSide), QStringLiteral("/t/2.txt"));
    }

    void browse()
    {
        auto run = Start();
        QVERIFY(run);
        auto *frame = static_cast<FileFrame *>(Frame(*run)->NewFileComparison());
        FileView &pane = frame->FilePane();
        pane.SetPath(RightSide, QStringLiteral("/before/r.txt"));
        // Queues the answer that the fake gives to the next file dialog. It has to be there before
        // the click, because the dialog is asked during it.
        run->prompts.paths.push_back(QStringLiteral("/chosen/b.txt"));
        QTest::mouseClick(&pane.BrowseButton(RightSide), Qt::LeftButton);
        // The title tells which side was asked for; the last entry is the dialog just shown.
        QCOMPARE(run->prompts.asked.back().text, Text(StrOpenRightFileTitle));
        QCOMPARE(pane.PathOf(RightSide), QStringLiteral("/chosen/b.txt"));
        QVERIFY(frame->Title().endsWith(QStringLiteral(" - b.txt")));
        QCOMPARE(ToQString(rare::Profile().ReadString(SettingsSection, u"RightFile.text", u"")),
                 QStringLiteral("/chosen/b.txt"));
        // A cancel (the fake answers nothing) changes nothing; 32903 browses
        // the current side.
        QVERIFY(run->application->CommandSet()->Execute(ID_BROWSE_FILE));
        QCOMPARE(run->prompts.asked.back().text, Text(StrOpenLeftFileTitle));
        QCOMPARE(pane.PathOf(LeftSide), QString());
        QCOMPARE(pane.PathOf(RightSide), QStringLiteral("/chosen/b.txt"));
        // Choosing a file fills the box and the settings, but not the history.
        QCOMPARE(LiveSettings().RightFileHistory().Count(), 0);
        QCOMPARE(ToQString(rare::Profile().ReadString(SettingsSection, u"LeftFile.text", u"")),
                 QString());
    }

    void dropsOnThePanes()
    {
        auto run = Start();
        QVERIFY(run);
        auto *frame = static_cast<FileFrame *>(Frame(*run)->NewFileComparison());
        DiffView *view = frame->View();
        const QUrl left = QUrl::fromLocalFile(DataFolder + "left.txt");
        const QUrl right = QUrl::fromLocalFile(DataFolder + "right.txt");
        // The place of the drop picks the side: five pixels from the right edge is the right pane,
        // and the left box stays empty. Below, five pixels from the left edge is the left pane.
        DropOn(*view, QPoint(view->width() - 5, 5), {right});
        QCOMPARE(frame->FilePane().PathOf(RightSide), DataFolder + "right.txt");
        QCOMPARE(frame->FilePane().PathOf(LeftSide), QString());
        DropOn(*view, QPoint(5, 5), {left});
        QCOMPARE(frame->FilePane().PathOf(LeftSide), DataFolder + "left.txt");
        // Two files follow the main window's rule: a new comparison window.
        DropOn(*view, QPoint(5, 5), {left, right});
        // The second window is the new one. It becomes active, and the window that took the drop
        // is no longer in front.
        QCOMPARE(Frame(*run)->Area()->subWindowList().size(), 2);
        QVERIFY(Frame(*run)->ActiveChild() != frame);
    }

    void swapExchangesTheOuterBoxes()
    {
        auto run = Start();
        QVERIFY(run);
        TestFrame *frame = AddTestFrame(*run);
        // One row that exists on the left only, so a swap of the rows can be seen.
        frame->kinds = {RowKind::LeftOnly, RowKind::Same};
        FileView &pane = frame->FilePane();
        pane.SetPath(LeftSide, QStringLiteral("/l/a.txt"));
        pane.SetPath(MergeSide, QStringLiteral("/m/m.txt"));
        pane.SetPath(RightSide, QStringLiteral("/r/b.txt"));
        frame->Compare();
        WaitCompared(*frame);
        // Raising the version is enough to mark the side as modified, without a real edit.
        frame->Session().SetVersion(LeftSide, 7); // the left side is modified
        QVERIFY(Enabled(*frame, ID_SWAP_SIDES));
        // Swaps boxes, rows, modified mark, title and settings together. The merge box belongs to
        // neither outer side and keeps its path.
        frame->Handle(ID_SWAP_SIDES);
        QCOMPARE(pane.PathOf(LeftSide), QStringLiteral("/r/b.txt"));
        QCOMPARE(pane.PathOf(MergeSide), QStringLiteral("/m/m.txt"));
        QCOMPARE(pane.PathOf(RightSide), QStringLiteral("/l/a.txt"));
        // The line that was on the left only is now on the right only. The rows are turned around
        // in the existing job, with no new comparison needed to see it.
        QCOMPARE(frame->Session().Job()->ItemAt(0)->kind, RowKind::RightOnly);
        // The mark goes with the file and not with the side: a.txt is now on the right, and the
        // star in the title stands after it.
        QVERIFY(frame->Session().IsSideModified(RightSide));
        QCOMPARE(frame->Title(), QStringLiteral("b.txt - a.txt*"));
        QCOMPARE(ToQString(rare::Profile().ReadString(SettingsSection, u"LeftFile.text", u"")),
                 QStringLiteral("/r/b.txt"));
    }

    void mergePaneAndLayout()
    {
        auto run = Start();
        QVERIFY(run);
        auto *frame = static_cast<FileFrame *>(Frame(*run)->NewFileComparison());
        FileView &pane = frame->FilePane();
        pane.SetPath(LeftSide, QStringLiteral("/l/a.txt"));
        pane.SetPath(MergeSide, QStringLiteral("/m/m.txt"));
        pane.SetPath(RightSide, QStringLiteral("/r/b.txt"));
        // A fixed size and a direct call to Layout make the positions known at once, without
        // waiting for resize events.
        pane.resize(1000, 600);
        pane.Layout();
        QVERIFY(pane.Box(MergeSide).isHidden());
        // Divider positions count from the left edge of the results view, while the boxes are
        // placed in the pane, so this offset is added to each.
        const int results = pane.Results().x();
        // With two panes the right one follows divider 0. With the merge pane shown, that pane
        // follows divider 1 and the right one divider 2.
        QCOMPARE(pane.Box(RightSide).x(), results + frame->View()->DividerX(0) + 5);
        CommandState merge;
        QVERIFY(frame->Update(ID_VIEW_MERGE_PANE, merge));
        QCOMPARE(merge.checked, std::optional<bool>(false));
        // The command toggles the setting, and box, positions and title follow at once, with no
        // call to Layout here.
        frame->Handle(ID_VIEW_MERGE_PANE);
        QVERIFY(LiveSettings().ShowMergePane());
        QVERIFY(!pane.Box(MergeSide).isHidden());
        QCOMPARE(pane.Box(MergeSide).x(), results + frame->View()->DividerX(1) + 5);
        QCOMPARE(pane.Box(RightSide).x(), results + frame->View()->DividerX(2) + 5);
        // The merge file had its path all along, but the title names it only while its pane is
        // shown.
        QCOMPARE(frame->Title(), QStringLiteral("a.txt - m.txt - b.txt"));
        frame->Handle(ID_VIEW_MERGE_PANE);
        QVERIFY(pane.Box(MergeSide).isHidden());
        QCOMPARE(frame->Title(), QStringLiteral("a.txt - b.txt"));
        // The summary strip's place: 9 pixels further left with it.
        const int right = pane.BrowseButton(RightSide).x();
        LiveSettings().SetViewSummary(false);
        pane.Layout();
        // Without the strip the button gains its 9 pixels: from x to x + 9.
        QCOMPARE(pane.BrowseButton(RightSide).x(), right + 9);
        LiveSettings().SetViewSummary(true);
    }

    void sideIndicators()
    {
        auto run = Start();
        QVERIFY(run);
        auto *frame = static_cast<FileFrame *>(
            OpenFiles(*run, DataFolder + "left.txt", DataFolder + "right.txt"));
        WaitCompared(*frame);
        FileView &pane = frame->FilePane();
        // The outer sides alone are checked. Fresh from comparing two ordinary files, neither is
        // modified or read-only.
        for (int side : {0, 2})
            QVERIFY(pane.Indicator(side).isHidden());
        QCOMPARE(pane.Box(LeftSide).x(), pane.Results().x());
        frame->Session().SetVersion(LeftSide, 3);
        // Set on the job directly, so the data file's permissions stay as they are. The cast holds
        // because a file window opened on a real pair runs a text comparison.
        static_cast<TextComparisonJob *>(frame->Session().Job())->readOnly[RightSide] = true;
        // The two changes above do not go through the pane, so it has to be told to place its
        // indicators again.
        pane.Layout();
        QVERIFY(!pane.Indicator(LeftSide).isHidden());
        // Slot 0 is the picture for a modified side, slot 1 the one for a read-only side.
        QCOMPARE(pane.Indicator(LeftSide).ShownSlot(), 0);
        QCOMPARE(pane.Indicator(RightSide).ShownSlot(), 1);
        // The indicator takes its place in front of the box, which moves 17 pixels to the right of
        // where it stood above.
        QCOMPARE(pane.Box(LeftSide).x(), pane.Results().x() + 17);
        // A read-only side refuses edits until the setting allows them; being modified, as the
        // left side is, does not matter for this.
        QVERIFY(!frame->IsSideWritable(RightSide));
        QVERIFY(frame->IsSideWritable(LeftSide));
        LiveSettings().SetAllowReadOnly(true);
        QVERIFY(frame->IsSideWritable(RightSide));
        LiveSettings().SetAllowReadOnly(false);
    }
};

QTEST_MAIN(ComparisonWindowTest)
#include "ComparisonWindowTest.moc"
