// Merging and saving in a file window, on real comparisons of files written
// into a scratch folder: a merge script through the commands and the drop
// hooks with the saved bytes checked exactly; the round trip (everything
// from the right into the left, saved, equals the right file; everything
// undone, saved, equals the left one) on LF, CR LF and unterminated files;
// the undo and redo state after each step; the question before a window
// discards changes; save all, the changed-on-disk question, a box naming
// another file, replacing a whole file, and read-only sides.
#include "FakePrompts.h"
#include "UiTestSupport.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/text/TextComparisonJob.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/text/FileFrame.h"
#include "src/ui/text/FileView.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using namespace lmx;

namespace {

// The tests drive a file window as a user would, through command ids and the drop hooks, then
// compare the bytes on disk, the session's flags and the recorded prompts. Start gives an
// application without windows, Open puts one compared pair into it, Select picks the row and side
// that the next command works on, and Run executes it. Answers and paths for the boxes are queued
// in run->prompts before the step that asks, and prompts.asked grows with each box, so its size is
// a running total within a test.
QString Text(int id)
{
    return ToQString(rare::LoadResString(id));
}

// Each argument goes through FromQString, so captions can be nested: Text(StrUndoAction, Text(id))
// puts an action's name into the undo pattern.
template<typename... Args>
QString Text(int id, const Args &...args)
{
    return ToQString(rare::LoadResStringFormatted(id, FromQString(args)...));
}

// A folder of the test's own with files written into it.
class Scratch
{
public:
    // Only joins the names and creates nothing: a test that uses a subfolder makes it with mkpath
    // before it calls Write.
    QString Path(const QString &name) const { return dir_.filePath(name); }
    // Writes without QIODevice::Text, so CR LF and a missing final line end reach the disk exactly
    // as given. An existing file is replaced, and a failure aborts the whole run, as no later
    // check would mean anything.
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(Path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(Path(name)));
        return Path(name);
    }
    // A file that cannot be opened gives "<missing>", so a comparison can tell it from an empty
    // file.
    QByteArray Read(const QString &name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private:
    // Removes the folder with everything in it when the Scratch goes out of scope.
    QTemporaryDir dir_;
};

// For its lifetime a write that makes a file larger than `bytes` fails
// (EFBIG, "File too large"): a failing save that holds for root too.
class FileSizeLimit
{
public:
    // SIGXFSZ would end the process by default; ignored, it lets the write return EFBIG instead.
    // Only the soft limit is lowered, so the destructor can raise it again without privileges. The
    // limit holds for the whole process, not just for the file under test.
    explicit FileSizeLimit(rlim_t bytes)
        : handler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first: with the old handler already in place, a large write in between
    // could still end the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }
    // A copy would put the old limit and handler back a second time, at the wrong moment.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit old_{};
    void (*handler_)(int);
};

// The system's text for EFBIG in an untranslated locale; the error boxes are searched for it.
const QString TooLarge = QStringLiteral("File too large");

// What a window shows after a step.
struct Expected
{
    // The tests fill this by position, so the order of the fields matters: rows, differences,
    // current row, modified sides, undo, redo.
    int rows = 0;
    int differences = 0;
    int currentRow = 0;
    // Indexed by the side constants, the left first and the right last: {true, false, true} means
    // that left and right are modified.
    std::array<bool, SideCount> modified{};
    // With nothing to undo this is the StrCannotUndo text, from which CheckState also concludes
    // that the command must be disabled. The redo caption works the same way with StrCannotRedo.
    QString undo; // the Undo command's caption
    QString redo;
};

} // namespace

class MergeWindowTest : public QObject
{
    Q_OBJECT

private:
    // Gives null when the application did not start, so each test verifies the pointer before
    // using it.
    std::unique_ptr<StartedApplication> Start()
    {
        auto run = std::make_unique<StartedApplication>();
        if (!run->started)
            return nullptr;
        // subWindowList returns a list of its own, so deleting the windows does not disturb the
        // loop. Afterwards the window a test opens is the only one.
        for (QMdiSubWindow *window : run->application->Frame()->Area()->subWindowList())
            delete window;
        return run;
    }
    // A compared window of two files of the scratch folder.
    static FileFrame *Open(StartedApplication &run, const QString &left, const QString &right)
    {
        auto *frame = static_cast<FileFrame *>(
            run.application->Frame()->OpenFileComparison(FromQString(left), FromQString(right)));
        // Failed ends the wait too, so a comparison that cannot succeed is reported at once and
        // not after the timeout. Both cases give the caller null.
        if (!QTest::qWaitFor([frame] {
                return frame->Session().State() == ComparisonState::Compared ||
                       frame->Session().State() == ComparisonState::Failed;
            }))
            return nullptr;
        return frame->Session().State() == ComparisonState::Compared ? frame : nullptr;
    }
    // True means that the command was executed, not that it changed something: a save that fails
    // or a question answered with cancel still gives true. Tests therefore check the outcome
    // separately.
    static bool Run(StartedApplication &run, int id)
    {
        return run.application->CommandSet()->Execute(id);
    }
    static bool Enabled(StartedApplication &run, int id)
    {
        return run.application->CommandSet()->StateOf(id).enabled;
    }
    // Makes row `row` of side `side` current, as a click would.
    static void Select(FileFrame &frame, int row, int side)
    {
        frame.Session().SetCurrentRow(row);
        frame.Session().SetCurrentSide(side);
    }
    // QVERIFY2 returns from this function only. After a mismatch the calling test is marked as
    // failed but runs on, and `step` tells which call it was.
    static void CheckState(StartedApplication &run, FileFrame &frame, const Expected &expected,
                           const char *step)
    {
        const ComparisonSession &session = frame.Session();
        const QByteArray at = QByteArray("after ") + step;
        QVERIFY2(session.Job()->ItemCount() == expected.rows, at);
        QVERIFY2(session.DifferenceCount() == expected.differences, at);
        // The count is the model's own.
        QVERIFY2(session.Job()->CountDifferences() == expected.differences, at);
        QVERIFY2(session.CurrentRow() == expected.currentRow, at);
        for (int side = 0; side < SideCount; ++side)
            QVERIFY2(session.IsSideModified(side) == expected.modified[side], at);
        const CommandState undo = run.application->CommandSet()->StateOf(ID_EDIT_UNDO);
        const CommandState redo = run.application->CommandSet()->StateOf(ID_EDIT_REDO);
        // The caption is optional: one that is not set equals no expected string and appears as
        // "-" in the message.
        QVERIFY2(undo.text == expected.undo, at + ": " + undo.text.value_or("-").toUtf8());
        QVERIFY2(redo.text == expected.redo, at + ": " + redo.text.value_or("-").toUtf8());
        QVERIFY2(undo.enabled == (expected.undo != Text(StrCannotUndo)), at);
        QVERIFY2(redo.enabled == (expected.redo != Text(StrCannotRedo)), at);
        // The title marks the modified sides.
        QVERIFY2(frame.Title().contains("left.txt*") == expected.modified[LeftSide], at);
        QVERIFY2(frame.Title().contains("right.txt*") == expected.modified[RightSide], at);
    }
    // Copies every difference from the right into the left (deleting the
    // lines only the left has), walking from the top with the commands.
    static void MergeAllIntoLeft(StartedApplication &run, FileFrame &frame)
    {
        Select(frame, 0, LeftSide);
        // The guard ends the walk after 100 steps if a command stops making progress; the count
        // checked after the loop then fails instead of the test hanging.
        for (int guard = 0; frame.Session().DifferenceCount() > 0 && guard < 100; ++guard) {
            // Read anew in each pass, because every command can change the current row or its
            // kind. Rows of kind Same or Removed are stepped over, a left-only row is deleted, and
            // the remaining kinds are overwritten from the right.
            const RowKind kind = frame.Session().CurrentItem()->kind;
            if (kind == RowKind::Same || kind == RowKind::Removed)
                QVERIFY(Run(run, ID_NEXT_DIFFERENCE));
            else if (kind == RowKind::LeftOnly)
                QVERIFY(Run(run, ID_DELETE_BLOCK));
            else
                QVERIFY(Run(run, ID_COPY_BLOCK_LEFT));
        }
        QCOMPARE(frame.Session().DifferenceCount(), 0);
    }

private slots:
    // Runs before each test function and each data row. A failing check leaves a test before its
    // own reset, so the two settings that tests change are set here.
    void init()
    {
        LiveSettings().SetAskConfirmation(true);
        LiveSettings().SetAllowReadOnly(false);
    }

    // Copy, delete, insert, drop-copy and drop-move, then save both sides.
    void mergeScriptSavesTheExactBytes()
    {
        auto run = Start();
        QVERIFY(run);
        Scratch scratch;
        const QString left = scratch.Write("left.txt", "alpha\nbeta\ngamma\ndelta\n");
        const QString right = scratch.Write("right.txt", "alpha\nBETA\ngamma\nepsilon\n");
        FileFrame *frame = Open(*run, left, right);
        QVERIFY(frame);
        // Rows: alpha, beta|BETA, gamma, delta|epsilon.
        QCOMPARE(frame->Session().Job()->ItemCount(), 4);
        Select(*frame, 1, LeftSide);
        QVERIFY(Run(*run, ID_COPY_LINE_LEFT)); // the left shows BETA
        // Copying to the left leaves the current side where it was.
        QCOMPARE(frame->Session().CurrentSide(), LeftSide);
        Select(*frame, 3, LeftSide);
        QVERIFY(Run(*run, ID_COPY_LINE_RIGHT)); // the right shows delta
        Select(*frame, 0, RightSide);
        QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE)); // an empty right line after alpha
        QCOMPARE(frame->Session().CurrentRow(), 1);
        Select(*frame, 3, LeftSide); // gamma
        // Only the left loses gamma. The right still has it, so the row stays and there are 5 rows
        // now.
        QVERIFY(Run(*run, ID_DELETE_LINE));
        // alpha of the left dropped at the right's end, then moved to the
        // left's end.
        Select(*frame, 0, LeftSide);
        // The position counts rows, so the item count, 5 here, means behind the last row. With the
        // same last argument a drop on the other side copies and a drop on the selected side
        // moves: alpha stays on the left now and leaves row 0 with the next drop.
        QVERIFY(frame->DropRows(RightSide, frame->Session().Job()->ItemCount(), false));
        Select(*frame, 0, LeftSide);
        QVERIFY(frame->DropRows(LeftSide, frame->Session().Job()->ItemCount(), false));
        // Nothing is dropped onto a row without a line on the current side.
        Select(*frame, 0, LeftSide); // now only the right's alpha
        QVERIFY(!frame->DropRows(RightSide, 2, false));

        Select(*frame, 0, LeftSide);
        QVERIFY(Run(*run, ID_SAVE_ALL));
        // The left held alpha, BETA, delta after the deletion, and the move put alpha last. The
        // right kept its gamma and gained the empty line and the copied alpha.
        QCOMPARE(scratch.Read("left.txt"), QByteArray("BETA\ndelta\nalpha\n"));
        QCOMPARE(scratch.Read("right.txt"), QByteArray("alpha\n\nBETA\ngamma\ndelta\nalpha\n"));
        QVERIFY(run->prompts.asked.empty());
        QVERIFY(!frame->Session().IsSideModified(LeftSide));
        QVERIFY(!frame->Title().contains('*'));
    }

    // The left is merged up to `right` and undone back to `left`; `inserted` is what it holds
    // after the two insertions that follow.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QByteArray>("inserted"); // two empty lines after row 0
        QTest::newRow("LF") << QByteArray("one\ntwo\nthree\nfour\nsix\n")
                            << QByteArray("one\nTWO\nthree\nfive\nsix\nseven\n")
                            << QByteArray("one\n\n\ntwo\nthree\nfour\nsix\n");
        // The bytes are compared raw, so a single LF written in place of CR LF fails the row.
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n")
                               << QByteArray("a\r\nB\r\nc\r\nd\r\n")
                               << QByteArray("a\r\n\r\n\r\nb\r\nc\r\n");
        // y has no line end. The merged file must end in "w\n" and the undone one in a bare y
        // again, while the inserted lines take the LF that x has.
        QTest::newRow("no final line break")
            << QByteArray("x\ny") << QByteArray("x\nz\nw\n") << QByteArray("x\n\n\ny");
        // The other way round: the merge must take the final line end away, giving "p\nQ", and
        // undoing must bring "r\n" back.
        QTest::newRow("the right without one")
            << QByteArray("p\nq\nr\n") << QByteArray("p\nQ") << QByteArray("p\n\n\nq\nr\n");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(QByteArray, inserted);
        auto run = Start();
        QVERIFY(run);
        Scratch scratch;
        FileFrame *frame =
            Open(*run, scratch.Write("left.txt", left), scratch.Write("right.txt", right));
        QVERIFY(frame);
        MergeAllIntoLeft(*run, *frame);
        // Save works on the current side, so the left is selected first.
        Select(*frame, 0, LeftSide);
        QVERIFY(Run(*run, ID_FILE_SAVE));
        // Stricter than a difference count of zero, since line ends and a missing final one have
        // to match too.
        QCOMPARE(scratch.Read("left.txt"), right);
        // Saving keeps the history, so the undoing runs past the save to the text as compared. The
        // loop ends when the stack is empty, and the few blocks merged here stay far below the
        // stack's limit, so no step has been lost.
        while (Enabled(*run, ID_EDIT_UNDO))
            QVERIFY(Run(*run, ID_EDIT_UNDO));
        QVERIFY(frame->Session().IsSideModified(LeftSide)); // back before the save
        QVERIFY(Run(*run, ID_FILE_SAVE));
        QCOMPARE(scratch.Read("left.txt"), left);
        // Inserted lines take the file's line end.
        Select(*frame, 0, LeftSide);
        QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE));
        // The insertion made its new line, row 1, current; this goes back so that the second one
        // also goes in directly after row 0.
        Select(*frame, 0, LeftSide);
        QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE));
        QVERIFY(Run(*run, ID_FILE_SAVE));
        QCOMPARE(scratch.Read("left.txt"), inserted);
        QVERIFY(run->prompts.asked.empty());
    }

    void undoAndRedoSteps()
    {
        auto run = Start();
        QVERIFY(run);
        Scratch scratch;
        FileFrame *frame = Open(*run, scratch.Write("left.txt", "a\nb\nc\nd\ne\n"),
                                scratch.Write("right.txt", "a\nB\nc\nD\ne\nF\n"));
        QVERIFY(frame);
        // Rows: a, b|B, c, d|D, e, -|F.
        const QString none = Text(StrCannotUndo), noRedo = Text(StrCannotRedo);
        // `id` is the string id of an action's name. In the steps below 2302 belongs to copying a
        // line, 2301 to deleting and 2310 to inserting.
        auto undo = [](int id) { return Text(StrUndoAction, Text(id)); };
        auto redo = [](int id) { return Text(StrRedoAction, Text(id)); };
        CheckState(*run, *frame, {6, 3, 0, {}, none, noRedo}, "the comparison");

        Select(*frame, 1, LeftSide);
        QVERIFY(Run(*run, ID_COPY_LINE_LEFT));
        CheckState(*run, *frame, {6, 2, 1, {true, false, false}, undo(2302), noRedo}, "copy");
        Select(*frame, 3, RightSide);
        // Row 3 was different before and still is, so the count stays at 2.
        QVERIFY(Run(*run, ID_DELETE_BLOCK)); // d stays alone: a left-only row
        CheckState(*run, *frame, {6, 2, 3, {true, false, true}, undo(2301), noRedo}, "delete");
        Select(*frame, 5, RightSide);
        QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE)); // joins F's block
        // Differences are counted in blocks, not rows. The right-only rows 5 and 6 form one block
        // and row 3 is the other, so the count stays at 2 while the rows go from 6 to 7.
        CheckState(*run, *frame, {7, 2, 6, {true, false, true}, undo(2310), noRedo}, "insert");
        QVERIFY(Run(*run, ID_SAVE_ALL));
        // Saving clears the modified marks and nothing else: the last action can still be undone.
        CheckState(*run, *frame, {7, 2, 6, {}, undo(2310), noRedo}, "save all");

        QVERIFY(Run(*run, ID_EDIT_UNDO));
        // The saved right file contains the inserted line, so taking it back makes the right
        // modified. The left still equals its file. The current row returns to 5, where the
        // insertion started.
        CheckState(*run, *frame, {6, 2, 5, {false, false, true}, undo(2301), redo(2310)},
                   "undo insert");
        QVERIFY(Run(*run, ID_EDIT_UNDO));
        CheckState(*run, *frame, {6, 2, 3, {false, false, true}, undo(2302), redo(2301)},
                   "undo delete");
        QVERIFY(Run(*run, ID_EDIT_UNDO));
        // Now the left is behind its saved text as well, so both sides count as modified although
        // every action is undone.
        CheckState(*run, *frame, {6, 3, 1, {true, false, true}, none, redo(2302)}, "undo copy");
        QVERIFY(Run(*run, ID_EDIT_REDO));
        // Redoing the copy brings the left back to exactly what was saved, and its mark goes away
        // again.
        CheckState(*run, *frame, {6, 2, 1, {false, false, true}, undo(2302), redo(2301)},
                   "redo copy");
        // A new action drops what could be redone.
        Select(*frame, 0, LeftSide);
        QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE));
        // Three blocks: the new left-only row 1, d|D and the right's F. The two undone actions,
        // delete and insert, can no longer be redone.
        CheckState(*run, *frame, {7, 3, 1, {true, false, true}, undo(2310), noRedo},
                   "a new action");
        // The 51st action drops the oldest.
        for (int i = 0; i < UndoStack::UndoLimit; ++i)
            QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE));
        // The copy and the first insertion were on the stack, so the loop makes 52 actions; with a
        // limit of 50 those two oldest are dropped.
        QCOMPARE(frame->Session().History().Size(), UndoStack::UndoLimit);
        int undone = 0;
        // The second condition allows one undo more than the limit, so a history that is too long
        // fails the comparison below and does not run on.
        while (Enabled(*run, ID_EDIT_UNDO) && undone <= UndoStack::UndoLimit) {
            QVERIFY(Run(*run, ID_EDIT_UNDO));
            ++undone;
        }
        QCOMPARE(undone, UndoStack::UndoLimit);
        QCOMPARE(frame->Session().Job()->ItemCount(), 7); // the first insertion stays
    }

    void canDiscard_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<QList<int>>("modifiedSides");
        // Used up in the order in which the boxes appear.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("failingWrite");
        QTest::addColumn<bool>("otherBoxText"); // the left box names a new file
        QTest::addColumn<bool>("closed");
        // Counts every box, so an error message and a file dialog are included along with the
        // questions.
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("leftSaved");
        const QList<int> left{LeftSide};
        const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel;
        QTest::newRow("nothing modified")
            << true << QList<int>() << QList<int>() << false << false << true << 0 << false;
        // With confirmation off the change is dropped without a word and the file stays as it was.
        QTest::newRow("confirmation off")
            << false << left << QList<int>() << false << false << true << 0 << false;
        QTest::newRow("no drops the change")
            << true << left << QList<int>{no} << false << false << true << 1 << false;
        QTest::newRow("cancel keeps the window")
            << true << left << QList<int>{cancel} << false << false << false << 1 << false;
        QTest::newRow("yes saves")
            << true << left << QList<int>{yes} << false << false << true << 1 << true;
        // Two boxes: the question and the error message. The failed save keeps the window open, so
        // the change is not lost.
        QTest::newRow("yes with a failing write")
            << true << left << QList<int>{yes} << true << false << false << 2 << false;
        // Two boxes: the question and the file dialog. No path is queued for the dialog, which
        // counts as a cancel.
        QTest::newRow("yes, then the save as is cancelled")
            << true << left << QList<int>{yes} << false << true << false << 2 << false;
        QTest::newRow("the merge side is asked about")
            << true << QList<int>{MergeSide} << QList<int>{no} << false << false << true << 1
            << false;
        // The no for the left does not discard its change yet: after the cancel on the right the
        // window stays and the left is still modified.
        QTest::newRow("both sides: no, then cancel")
            << true << QList<int>{LeftSide, RightSide} << QList<int>{no, cancel} << false << false
            << false << 2 << false;
    }
    void canDiscard()
    {
        QFETCH(bool, ask);
        QFETCH(QList<int>, modifiedSides);
        QFETCH(QList<int>, answers);
        QFETCH(bool, failingWrite);
        QFETCH(bool, otherBoxText);
        QFETCH(bool, closed);
        QFETCH(int, questions);
        QFETCH(bool, leftSaved);
        auto run = Start();
        QVERIFY(run);
        Scratch scratch;
        QDir().mkpath(scratch.Path("l"));
        const QByteArray original = "a\nb\n";
        FileFrame *frame =
            Open(*run, scratch.Write("l/left.txt", original), scratch.Write("right.txt", "a\nc\n"));
        QVERIFY(frame);
        LiveSettings().SetAskConfirmation(ask);
        for (const int side : modifiedSides) {
            // The line goes in after row 0, so a modified left would be saved as "a\n\nb\n".
            Select(*frame, 0, side);
            QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE));
        }
        if (otherBoxText)
            frame->FilePane().SetPath(LeftSide, scratch.Path("elsewhere.txt"));
        for (const int answer : answers)
            run->prompts.answers.push_back(static_cast<QMessageBox::StandardButton>(answer));
        // Optional so that it can be lifted before the files are checked; if a check fails
        // earlier, leaving the function lifts it.
        std::optional<FileSizeLimit> limit;
        if (failingWrite)
            limit.emplace(3);

        // Sides are asked about in the order left, then right in the rows below. With nothing
        // modified the left stands in, and the name is not used.
        const int firstAsked = modifiedSides.value(0, LeftSide);
        // Read before the close, which can delete the frame. The question names the path in the
        // side's box, so with another text there it names that one; the merge side is named by the
        // hint text.
        const QString name =
            firstAsked == MergeSide ? Text(StrFileHint) : frame->FilePane().PathOf(firstAsked);
        // Becomes null when the frame is destroyed, which is how the test sees whether the window
        // closed.
        QPointer<FileFrame> watch(frame);
        frame->SubWindow()->close();
        // Gives the event loop a turn, so that a deletion put off by the close has happened before
        // the pointer is checked.
        QTest::qWait(0);
        QCOMPARE(watch.isNull(), closed);
        QCOMPARE(int(run->prompts.asked.size()), questions);
        if (questions > 0) {
            QCOMPARE(run->prompts.asked.front().text, Text(StrSaveChangesQuestion, name));
            QVERIFY(run->prompts.asked.front().icon == Prompts::Icon::Question);
        }
        if (failingWrite) {
            QVERIFY(run->prompts.asked.back().icon == Prompts::Icon::Error);
            QVERIFY(run->prompts.asked.back().text.contains(TooLarge));
        }
        if (otherBoxText)
            QVERIFY(run->prompts.asked.back().kind == FakePrompts::Kind::SaveFile);
        limit.reset();
        QCOMPARE(scratch.Read("l/left.txt"), leftSaved ? QByteArray("a\n\nb\n") : original);
        QVERIFY(!QFile::exists(scratch.Path("elsewhere.txt")));
        // A window that stayed must still hold its change, whatever was answered before the cancel
        // or the failure.
        if (watch)
            QCOMPARE(watch->Session().IsSideModified(LeftSide), modifiedSides.contains(LeftSide));
        LiveSettings().SetAskConfirmation(true);
    }

    void compareAgainAndQuitAsk()
    {
        auto run = Start();
        QVERIFY(run);
        Scratch scratch;
        FileFrame *frame =
            Open(*run, scratch.Write("left.txt", "a\n"), scratch.Write("right.txt", "b\n"));
        QVERIFY(frame);
        // Nothing is selected first: a new window starts on the left side, as the check of the
        // left's modified mark below relies on.
        QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE));
        run->prompts.answers = {QMessageBox::Cancel};
        QVERIFY(Run(*run, ID_COMPARE));
        QCOMPARE(frame->Session().State(), ComparisonState::Compared);
        QCOMPARE(run->prompts.asked.size(), 1u);
        // The main window's close asks once; a cancel keeps everything.
        run->prompts.answers = {QMessageBox::Cancel};
        // close returns false when the window refuses, here because of the cancel.
        QVERIFY(!run->application->Frame()->close());
        QCOMPARE(run->prompts.asked.size(), 2u);
        QVERIFY(frame->Session().IsSideModified(LeftSide));
        // No drops the change and compares anew.
        run->prompts.answers = {QMessageBox::No};
        QVERIFY(Run(*run, ID_COMPARE));
        // Read before the event loop runs again, so the new comparison has begun but cannot have
        // reported its end.
        QCOMPARE(frame->Session().State(), ComparisonState::Comparing);
        QCOMPARE(run->prompts.asked.size(), 3u);
        QCOMPARE(scratch.Read("left.txt"), QByteArray("a\n"));
    }

    void saveAllGoesOnAfterAFailure()
    {
        auto run = Start();
        QVERIFY(run);
        Scratch scratch;
        FileFrame *frame = Open(*run, scratch.Write("left.txt", "a\nsame\nz\n"),
                                scratch.Write("right.txt", "a long line\nsame\ny\n"));
        QVERIFY(frame);
        Select(*frame, 0, LeftSide);
        QVERIFY(Run(*run, ID_COPY_LINE_LEFT)); // the left grows to 19 bytes
        Select(*frame, 0, RightSide);
        QVERIFY(Run(*run, ID_DELETE_LINE)); // the right shrinks to 7
        {
            // 10 lies between the two sizes, so the left's save fails and the right's succeeds in
            // the same command.
            FileSizeLimit limit(10);
            QVERIFY(Run(*run, ID_SAVE_ALL));
        }
        QCOMPARE(run->prompts.asked.size(), 1u);
        QVERIFY(run->prompts.asked[0].icon == Prompts::Icon::Error);
        QCOMPARE(run->prompts.asked[0].text,
                 Text(StrSaveFailed, scratch.Path("left.txt"), TooLarge));
        // The failed save leaves the old content complete, not cut off at the limit.
        QCOMPARE(scratch.Read("left.txt"), QByteArray("a\nsame\nz\n"));
        QCOMPARE(scratch.Read("right.txt"), QByteArray("same\ny\n"));
        QVERIFY(frame->Session().IsSideModified(LeftSide));
        QVERIFY(!frame->Session().IsSideModified(RightSide));
        QVERIFY(frame->Title().contains(QStringLiteral("left.txt*")));
        // The failed save also leaves no further file next to the two.
        QCOMPARE(QDir(scratch.Path(".")).entryList(QDir::Files),
                 (QStringList{"left.txt", "right.txt"}));
    }

    void aFileChangedOnTheDiskIsOverwrittenOnlyAfterAYes()
    {
        auto run = Start();
        QVERIFY(run);
        Scratch scratch;
        FileFrame *frame =
            Open(*run, scratch.Write("left.txt", "a\n"), scratch.Write("right.txt", "b\n"));
        QVERIFY(frame);
        Select(*frame, 0, LeftSide);
        QVERIFY(Run(*run, ID_COPY_LINE_LEFT));
        // Changes the file behind the window's back, after it was loaded.
        scratch.Write("left.txt", "someone else's\n");
        run->prompts.answers = {QMessageBox::No};
        QVERIFY(Run(*run, ID_FILE_SAVE));
        QCOMPARE(run->prompts.Texts(),
                 QStringList{Text(StrOverwriteChangedFile, scratch.Path("left.txt"))});
        QCOMPARE(scratch.Read("left.txt"), QByteArray("someone else's\n"));
        QVERIFY(frame->Session().IsSideModified(LeftSide));
        run->prompts.answers = {QMessageBox::Yes};
        // The no did not accept the version on disk, so saving again asks again, and only the yes
        // overwrites it.
        QVERIFY(Run(*run, ID_FILE_SAVE));
        QCOMPARE(scratch.Read("left.txt"), QByteArray("b\n"));
        // The file as saved is the side's own: the next save asks nothing.
        Select(*frame, 0, LeftSide);
        QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE));
        QVERIFY(Run(*run, ID_FILE_SAVE));
        // Still the no and the yes from before: the third save added no question.
        QCOMPARE(run->prompts.asked.size(), 2u);
        QCOMPARE(scratch.Read("left.txt"), QByteArray("b\n\n"));
    }

    void saveAsAndABoxNamingAnotherFile()
    {
        auto run = Start();
        QVERIFY(run);
        Scratch scratch;
        const QString other = scratch.Write("other.txt", "keep me\n");
        FileFrame *frame =
            Open(*run, scratch.Write("left.txt", "a\n"), scratch.Write("right.txt", "b\n"));
        QVERIFY(frame);
        FileView &pane = frame->FilePane();
        Select(*frame, 0, LeftSide);
        QVERIFY(Run(*run, ID_COPY_LINE_LEFT));
        // The box names another file: save becomes save as, from that name;
        // a cancel writes nothing.
        pane.SetPath(LeftSide, other);
        // No path is queued, so the dialog is cancelled and both files keep their content.
        QVERIFY(Run(*run, ID_FILE_SAVE));
        QCOMPARE(run->prompts.asked.size(), 1u);
        QVERIFY(run->prompts.asked[0].kind == FakePrompts::Kind::SaveFile);
        QCOMPARE(run->prompts.asked[0].text, Text(StrSaveLeftFileTitle));
        QCOMPARE(scratch.Read("other.txt"), QByteArray("keep me\n"));
        QCOMPARE(scratch.Read("left.txt"), QByteArray("a\n"));
        QVERIFY(frame->Session().IsSideModified(LeftSide));
        // A chosen name is written directly and becomes the box's text, in
        // its history and stored; it is the side's file from then on.
        const QString chosen = scratch.Path("merged.txt");
        run->prompts.paths = {chosen};
        QVERIFY(Run(*run, ID_FILE_SAVE_AS));
        QCOMPARE(scratch.Read("merged.txt"), QByteArray("b\n"));
        QCOMPARE(pane.PathOf(LeftSide), chosen);
        QCOMPARE(ToQString(LiveSettings().LeftFileHistory().At(0)), chosen);
        // Read from the profile straight after the save, so the name is stored at once and not
        // only when the application ends.
        QCOMPARE(ToQString(rare::Profile().ReadString(SettingsSection, u"LeftFile.text", u"")),
                 chosen);
        QVERIFY(frame->Title().startsWith(QStringLiteral("merged.txt - ")));
        QVERIFY(!frame->Session().IsSideModified(LeftSide));
        QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE));
        // The box and the side's file agree again, so this writes to merged.txt without a dialog,
        // and left.txt keeps its first content.
        QVERIFY(Run(*run, ID_FILE_SAVE));
        QCOMPARE(scratch.Read("merged.txt"), QByteArray("b\n\n"));
        QCOMPARE(scratch.Read("left.txt"), QByteArray("a\n"));
        QCOMPARE(run->prompts.asked.size(), 2u);
        // Save as on the merge side writes the merge side's lines.
        Select(*frame, 0, MergeSide);
        QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE));
        run->prompts.paths = {scratch.Path("merge.txt")};
        // The merge side has no file yet, so a plain save asks for a name as well.
        QVERIFY(Run(*run, ID_FILE_SAVE));
        QCOMPARE(run->prompts.asked.back().text, Text(StrSaveMergeFileTitle));
        // The merge side had no lines before, so the inserted empty one is all it writes.
        QCOMPARE(scratch.Read("merge.txt"), QByteArray("\n"));
        QVERIFY(!frame->Session().IsSideModified(MergeSide));
    }

    void swapKeepsEachSideWithItsFile()
    {
        auto run = Start();
        QVERIFY(run);
        Scratch scratch;
        FileFrame *frame =
            Open(*run, scratch.Write("left.txt", "a\n"), scratch.Write("right.txt", "b\n"));
        QVERIFY(frame);
        Select(*frame, 0, LeftSide);
        QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE)); // the left file's side
        QVERIFY(Run(*run, ID_SWAP_SIDES));
        // The change was made on the left and moves to the right together with its text and file.
        QVERIFY(frame->Session().IsSideModified(RightSide));
        QVERIFY(Run(*run, ID_SAVE_ALL));
        QVERIFY(run->prompts.asked.empty());
        // Written from the right side now: the path travels with the lines, so neither file
        // receives the other's text.
        QCOMPARE(scratch.Read("left.txt"), QByteArray("a\n\n"));
        QCOMPARE(scratch.Read("right.txt"), QByteArray("b\n"));
    }

    void replaceAWholeFile()
    {
        auto run = Start();
        QVERIFY(run);
        Scratch scratch;
        QDir().mkpath(scratch.Path("l"));
        FileFrame *frame = Open(*run, scratch.Write("l/left.txt", "a\nb\n"),
                                scratch.Write("right.txt", "a\nc\nd"));
        QVERIFY(frame);
        // Anything but yes does nothing.
        run->prompts.answers = {QMessageBox::No};
        QVERIFY(Run(*run, ID_REPLACE_LEFT_FILE));
        QCOMPARE(run->prompts.Texts(), QStringList{Text(StrReplaceFileQuestion)});
        QCOMPARE(scratch.Read("l/left.txt"), QByteArray("a\nb\n"));
        {
            // The right's text has 5 bytes, so writing it over the left file fails at a limit of
            // 3.
            FileSizeLimit limit(3);
            run->prompts.answers = {QMessageBox::Yes};
            QVERIFY(Run(*run, ID_REPLACE_LEFT_FILE));
        }
        QVERIFY(run->prompts.asked.back().icon == Prompts::Icon::Error);
        QVERIFY(run->prompts.asked.back().text.contains(TooLarge));
        // A failed replacement keeps the window open; only a successful one closes it.
        QVERIFY(frame->isVisible());
        QCOMPARE(scratch.Read("l/left.txt"), QByteArray("a\nb\n"));
        // The right's unsaved edit is asked about when the window closes.
        Select(*frame, 0, RightSide);
        QVERIFY(Run(*run, ID_INSERT_EMPTY_LINE));
        // Drops the boxes of the first two attempts, so the list compared at the end holds just
        // the last one's.
        run->prompts.asked.clear();
        // Yes to the replacement, then no to saving the right when the window closes.
        run->prompts.answers = {QMessageBox::Yes, QMessageBox::No};
        QPointer<FileFrame> watch(frame);
        QVERIFY(Run(*run, ID_REPLACE_LEFT_FILE));
        QTRY_VERIFY(watch.isNull());
        // The left file receives the right's lines as the window shows them, with the unsaved
        // empty line, while right.txt keeps its bytes because of the no.
        QCOMPARE(scratch.Read("l/left.txt"), QByteArray("a\n\nc\nd"));
        QCOMPARE(scratch.Read("right.txt"), QByteArray("a\nc\nd"));
        QCOMPARE(run->prompts.Texts(),
                 (QStringList{Text(StrReplaceFileQuestion),
                              Text(StrSaveChangesQuestion, scratch.Path("right.txt"))}));
    }

    void aReadOnlySideTakesNoChange()
    {
        auto run = Start();
        QVERIFY(run);
        Scratch scratch;
        const QString left = scratch.Write("left.txt", "a\nb\n");
        QFile::setPermissions(left, QFile::ReadOwner);
        FileFrame *frame = Open(*run, left, scratch.Write("right.txt", "a\nbc\n"));
        QVERIFY(frame);
        auto *job = static_cast<TextComparisonJob *>(frame->Session().Job());
        if (geteuid() == 0) // root may write any file: the loader cannot tell
            job->readOnly[LeftSide] = true;
        QVERIFY(job->ReadOnly(LeftSide));
        const int changesLeft[] = {ID_COPY_LINE_LEFT, ID_COPY_BLOCK_LEFT,   ID_DELETE_LINE,
                                   ID_DELETE_BLOCK,   ID_REPLACE_LEFT_FILE, ID_INSERT_EMPTY_LINE};
        // The setting lifts the restriction: the same commands on the same row are disabled with
        // false and enabled with true.
        for (const bool allow : {false, true}) {
            LiveSettings().SetAllowReadOnly(allow);
            Select(*frame, 1, LeftSide); // b|c
            for (const int id : changesLeft)
                QVERIFY2(Enabled(*run, id) == allow, qPrintable(QString::number(id)));
            // The right file is writable, so copying towards it is offered with either setting.
            QVERIFY(Enabled(*run, ID_COPY_LINE_RIGHT));
        }
        LiveSettings().SetAllowReadOnly(false);
        // The drop hooks are called directly, without a command whose state could stop them, so
        // they have to refuse by themselves.
        QVERIFY(!frame->DropRows(LeftSide, 0, false));
        QVERIFY(!frame->DeleteDraggedRows(false));
        QVERIFY(!frame->Session().IsSideModified(LeftSide));
        LiveSettings().SetAllowReadOnly(false);
        QFile::setPermissions(left, QFile::ReadOwner | QFile::WriteOwner);
    }
};

// Supplies main, which runs the slots with a QApplication. The moc file is included below because
// a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(MergeWindowTest)
#include "MergeWindowTest.moc"
