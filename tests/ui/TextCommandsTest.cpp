// The file window's reading commands on real comparisons: find (the table
// of F3 and Shift+F3, the dialog's settings, its life with the window and
// over a recompare), the clipboard texts of a line and a difference (line
// ends kept, Windows-1252 and NUL bytes), the three exports against the
// headless report and their failures, and opening a side with its program.
#include "FakeDesktopServices.h"
#include "FakePrompts.h"
#include "UiTestSupport.h"

#include "gui/BoxChoosers.h"
#include "gui/HistoryComboBox.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/DiffView.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/text/FileFrame.h"
#include "src/ui/text/FileView.h"
#include "src/ui/text/TextCommands.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace lmx;

namespace {

// Drives the file window's commands the way a user would and checks the session, the clipboard,
// the written files and the recorded prompts. Each test starts its own application and scratch
// folder, writes a pair of files, waits until they are compared, then sets side, row and settings
// before it runs a command. The search reads its text and options from the live settings, which
// the dialog also writes. Prompts are answered by a fake that records each question, so a test can
// prove that a message came or that none did.
QString Text(int id)
{
    return ToQString(rare::LoadResString(id));
}

// Fills a resource string with two arguments; the failure messages below take a path and a reason.
QString Text(int id, const QString &a, const QString &b)
{
    return ToQString(rare::LoadResStringFormatted(id, FromQString(a), FromQString(b)));
}

// A file that cannot be opened reads as empty, so a caller that compares two results must first
// make sure that one has content.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing empties an existing file first; a short write counts as failure.
bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs a command of the frame as the command layer does: only when enabled.
bool Run(FileFrame &frame, int id)
{
    CommandState state;
    // A false result means that the frame was not touched, which lets a test tell a disabled
    // command from one that ran.
    if (!frame.Update(id, state) || !state.enabled)
        return false;
    frame.Handle(id);
    return true;
}

// Asks the same question as Run but does not carry the command out.
bool Enabled(FileFrame &frame, int id)
{
    CommandState state;
    return frame.Update(id, state) && state.enabled;
}

// The report without the moment it was made (the caption's date).
QByteArray WithoutDate(QByteArray page)
{
    // Cuts the bracketed text between the closing bold tag and the end of the cell: "x</B>
    // (noon)</TD>" becomes "x</B></TD>". Two reports made at different moments can then be
    // compared byte for byte.
    const QString text = QString::fromUtf8(page);
    return QString(text)
        .replace(QRegularExpression(QStringLiteral("</B> \\([^)]*\\)</TD>")),
                 QStringLiteral("</B></TD>"))
        .toUtf8();
}

} // namespace

// The members below are replaced around each test, so nothing a test opens or writes reaches the
// next one through them.
class TextCommandsTest : public QObject
{
    Q_OBJECT

private:
    // Holds the application together with its fake prompts and its profile folder.
    std::unique_ptr<StartedApplication> run_;
    std::unique_ptr<QTemporaryDir> dir_;

    // Needs the folder that init makes, so it must not be called outside a running test.
    QString Path(const QString &name) const { return dir_->filePath(name); }

    // A file window comparing `left` with `right` (written into the
    // scratch folder), compared, with no question asked so far.
    FileFrame *Compare(const QByteArray &left, const QByteArray &right)
    {
        // The two names are fixed, so a second call within one test overwrites the files of the
        // first window.
        if (!WriteAll(Path("left.txt"), left) || !WriteAll(Path("right.txt"), right))
            return nullptr;
        // The cast relies on this call opening a FileFrame; the result is not checked at run time.
        auto *frame = static_cast<FileFrame *>(run_->application->Frame()->OpenFileComparison(
            FromQString(Path("left.txt")), FromQString(Path("right.txt"))));
        // The wait keeps the event loop running, which the comparison needs to report its end.
        // After ten seconds the caller gets null and its QVERIFY fails.
        if (!QTest::qWaitFor([&] { return frame->Session().State() == ComparisonState::Compared; },
                             10000))
            return nullptr;
        // Anything asked while opening is dropped, so later counts start from zero.
        run_->prompts.asked.clear();
        return frame;
    }

    // Find Next and Find Previous read these settings when they run, so this must be called before
    // the command. The direction is not set here.
    static void SetFind(const QString &text, bool matchCase, bool wholeWord)
    {
        AppSettings &settings = LiveSettings();
        settings.SetFindText(FromQString(text));
        settings.SetFindMatchCase(matchCase);
        settings.SetFindWholeWord(wholeWord);
    }

private slots:
    // Qt Test calls this before each test function and again for each row of its data table.
    void init()
    {
        run_ = std::make_unique<StartedApplication>();
        QVERIFY(run_->started);
        // Windows open at the start would mix with the test's own. subWindowList returns a copy,
        // so deleting while looping over it does no harm.
        for (QMdiSubWindow *window : run_->application->Frame()->Area()->subWindowList())
            delete window;
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup()
    {
        // The application goes first, while the folder with the files it shows still exists.
        run_.reset();
        dir_.reset();
    }

    // ---- Find

    void findNextAndPrevious_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("found"); // the current row after; -1: not found
        // Rows on the left: 0 one, 1 Alpha beta, 2 alphabet, 3 alpha, 4 last alpha. The right
        // differs in row 4 alone.
        const QByteArray words = "one\nAlpha beta\nalphabet\nalpha\nlast alpha\n";
        const QByteArray other = "one\nAlpha beta\nalphabet\nalpha\nlast\n";
        QTest::newRow("ignoring case, the next row")
            << words << other << 0 << 0 << QStringLiteral("ALPHA") << false << false << true << 1;
        // Row 1 has "Alpha" with a capital, so the first match from row 0 is "alphabet" in row 2.
        QTest::newRow("matching case skips Alpha")
            << words << other << 0 << 0 << QStringLiteral("alpha") << true << false << true << 2;
        // From row 1, "alphabet" in row 2 is no whole word, so the search goes on to row 3.
        QTest::newRow("whole word skips alphabet")
            << words << other << 0 << 1 << QStringLiteral("alpha") << false << true << true << 3;
        // The line feed after "alpha" in row 4 must count as a word boundary.
        QTest::newRow("a whole word before the line end")
            << words << other << 0 << 3 << QStringLiteral("alpha") << true << true << true << 4;
        QTest::newRow("down from the last row wraps to row 0")
            << words << other << 0 << 4 << QStringLiteral("one") << false << false << true << 0;
        QTest::newRow("up from row 0 wraps to the last row")
            << words << other << 0 << 0 << QStringLiteral("last") << false << false << false << 4;
        QTest::newRow("up finds the row before")
            << words << other << 0 << 3 << QStringLiteral("alphabet") << false << false << false
            << 2;
        // The search goes all the way round and ends on its starting row. That counts as found, so
        // no message may appear, unlike the rows with -1.
        QTest::newRow("only on the current row: it stays, silently")
            << words << other << 0 << 2 << QStringLiteral("alphabet") << false << false << true
            << 2;
        // The text stands in row 1 of the right side, but the left side is searched.
        QTest::newRow("the current side only: left")
            << QByteArray("a\nb\n") << QByteArray("a\nneedle\n") << 0 << 0
            << QStringLiteral("needle") << false << false << true << -1;
        QTest::newRow("the current side only: right")
            << QByteArray("a\nb\n") << QByteArray("a\nneedle\n") << 2 << 0
            << QStringLiteral("needle") << false << false << true << 1;
        QTest::newRow("not found")
            << words << other << 0 << 1 << QStringLiteral("gamma") << false << false << true << -1;
    }
    void findNextAndPrevious()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(int, side);
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, down);
        QFETCH(int, found);
        FileFrame *frame = Compare(left, right);
        QVERIFY(frame);
        SetFind(text, matchCase, wholeWord);
        frame->Session().SetCurrentSide(side);
        frame->Session().SetCurrentRow(start);
        QVERIFY(Run(*frame, down ? ID_FIND_NEXT : ID_FIND_PREVIOUS));
        // A failed search must leave the current row where it was.
        QCOMPARE(frame->Session().CurrentRow(), found < 0 ? start : found);
        QCOMPARE(frame->Session().CurrentSide(), side);
        // Compares the whole list of messages, so an extra one after a hit fails as well.
        const QStringList shown = run_->prompts.Texts();
        QCOMPARE(shown, found < 0 ? QStringList{Text(StrTextNotFound)} : QStringList());
    }

    void aHitOutsideTheViewIsCentredOneInsideStays()
    {
        QByteArray left;
        // Rows 150 and 153 are the only hits, close enough together that centring the first also
        // shows the second.
        for (int i = 0; i < 300; ++i)
            left += (i == 150 || i == 153 ? "needle " : "hay ") + QByteArray::number(i) + "\n";
        FileFrame *frame = Compare(left, left + "end\n");
        QVERIFY(frame);
        DiffView *view = frame->View();
        // The view gets its height only once it is laid out. With 11 visible rows the top becomes
        // 150 - 5 = 145 and the last row 155, so row 153 is on the screen.
        QTRY_VERIFY(view->Scroll().visible > 10);
        const int visible = view->Scroll().visible;
        QCOMPARE(view->Scroll().top, 0);
        SetFind(QStringLiteral("needle"), false, true);
        // Row 150 lies far below the first screenful, so the view has to scroll and puts the hit
        // in the middle.
        QVERIFY(Run(*frame, ID_FIND_NEXT));
        QCOMPARE(frame->Session().CurrentRow(), 150);
        QCOMPARE(view->Scroll().top, 150 - visible / 2);
        // The next hit is on the screen already: the view stays.
        QVERIFY(Run(*frame, ID_FIND_NEXT));
        QCOMPARE(frame->Session().CurrentRow(), 153);
        QCOMPARE(view->Scroll().top, 150 - visible / 2);
    }

    void findNeedsAModelWithRowsAndAText()
    {
        FileFrame *frame = Compare("a\n", "b\n");
        QVERIFY(frame);
        // Without a text there is nothing to repeat, so both repeat commands are off, while the
        // dialog, where a text can be typed, stays available.
        SetFind(QString(), false, false);
        QVERIFY(Enabled(*frame, ID_FIND));
        QVERIFY(!Enabled(*frame, ID_FIND_NEXT));
        QVERIFY(!Enabled(*frame, ID_FIND_PREVIOUS));
        SetFind(QStringLiteral("a"), false, false);
        QVERIFY(Enabled(*frame, ID_FIND_NEXT));
        // Two empty files: a model without rows.
        FileFrame *empty = Compare(QByteArray(), QByteArray());
        QVERIFY(empty);
        QVERIFY(!Enabled(*empty, ID_FIND));
        QVERIFY(!Enabled(*empty, ID_FIND_NEXT));
        // No model: an empty window.
        auto *none = static_cast<FileFrame *>(run_->application->Frame()->NewFileComparison());
        QVERIFY(!Enabled(*none, ID_FIND));
        QVERIFY(!Enabled(*none, ID_FIND_NEXT));
        QVERIFY(!Enabled(*none, ID_EXPORT_ALL));
        QVERIFY(!Enabled(*none, ID_CLIPBOARD_LINE));
        QVERIFY(!Enabled(*none, ID_OPEN_WITH_PROGRAM));
    }

    void theFindDialogKeepsItsSettingsAndSearches()
    {
        FileFrame *frame = Compare("one\ntwo\nthree\ntwo\n", "one\ntwo\nthree\n");
        QVERIFY(frame);
        AppSettings &settings = LiveSettings();
        // These values differ from the ones typed later, so the checks show both that the dialog
        // reads the settings and that it writes them.
        SetFind(QStringLiteral("old"), true, false);
        settings.SetFindDownwards(false);
        // Ctrl+F through the command layer.
        QVERIFY(run_->application->CommandSet()->Execute(ID_FIND));
        FindDialog *dialog = frame->ReadingCommands().Dialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // A modal dialog would block the window whose rows it searches.
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->Request(), (FindRequest{QStringLiteral("old"), true, false, false}));

        dialog->TextBox().setText(QString());
        QVERIFY(!dialog->FindNextButton().isEnabled());
        dialog->TextBox().setText(QStringLiteral("TWO"));
        dialog->MatchCaseBox().setChecked(false);
        dialog->WholeWordBox().setChecked(true);
        dialog->DownButton().setChecked(true);
        // The click stores the typed values and searches in one go: "TWO" without matching case
        // finds "two" in row 1.
        dialog->FindNextButton().click();
        QCOMPARE(frame->Session().CurrentRow(), 1);
        QCOMPARE(ToQString(settings.FindText()), QStringLiteral("TWO"));
        QVERIFY(!settings.FindMatchCase());
        QVERIFY(settings.FindWholeWord());
        QVERIFY(settings.FindDownwards());
        // Row 3 exists on the left side only, which is the current side.
        dialog->FindNextButton().click();
        QCOMPARE(frame->Session().CurrentRow(), 3);
        // F3 follows the settings the dialog left; up is Shift+F3.
        QVERIFY(run_->application->CommandSet()->Execute(ID_FIND_PREVIOUS));
        // Upwards from row 3, row 2 holds "three", so row 1 is the next hit. The command goes up
        // although the stored direction is down.
        QCOMPARE(frame->Session().CurrentRow(), 1);

        // Not found: the message, and the dialog has the focus back.
        dialog->TextBox().setText(QStringLiteral("absent"));
        dialog->FindNextButton().click();
        QCOMPARE(run_->prompts.Texts(), QStringList{Text(StrTextNotFound)});
        // Asks the dialog for its own focus widget, which works even when the dialog is not the
        // active window.
        QCOMPARE(dialog->focusWidget(), &dialog->TextBox());

        // Find again: the same dialog.
        QVERIFY(Run(*frame, ID_FIND));
        QCOMPARE(frame->ReadingCommands().Dialog(), dialog);

        // Close forgets it; the next Find makes a new one from the settings.
        QPointer<FindDialog> closed(dialog);
        dialog->reject();
        // The frame forgets the dialog at once, but the object itself may go later in the event
        // loop, hence the retry on the next check.
        QVERIFY(!frame->ReadingCommands().Dialog());
        QTRY_VERIFY(!closed);
        QVERIFY(Run(*frame, ID_FIND));
        // A failed search has stored its text too, so the new dialog starts with "absent".
        QCOMPARE(frame->ReadingCommands().Dialog()->Request().text, QStringLiteral("absent"));
    }

    void theFindDialogLivesWithItsWindow()
    {
        FileFrame *frame = Compare("one\ntwo\n", "one\n");
        QVERIFY(frame);
        QVERIFY(Run(*frame, ID_FIND));
        // A QPointer turns null when its object is destroyed, which is how the end of this test
        // sees the dialog go.
        QPointer<FindDialog> dialog(frame->ReadingCommands().Dialog());
        QVERIFY(dialog);
        dialog->TextBox().setText(QStringLiteral("two"));

        // While the window compares again, Find Next searches nothing.
        frame->Compare();
        // No events have been handled since the call, so the new comparison cannot have been
        // reported as finished yet.
        QCOMPARE(frame->Session().State(), ComparisonState::Comparing);
        dialog->FindNextButton().click();
        // Without a model the search must not claim that the text is missing either.
        QVERIFY(run_->prompts.asked.empty());
        QTRY_COMPARE(frame->Session().State(), ComparisonState::Compared);
        dialog->FindNextButton().click();
        QCOMPARE(frame->Session().CurrentRow(), 1);

        // Closing the window takes the dialog with it.
        frame->SubWindow()->close();
        QTRY_VERIFY(!dialog);
    }

    // ---- Clipboard

    void clipboardTexts_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("command");
        // Null and empty strings differ here: null stands for a command that must refuse to run.
        QTest::addColumn<QString>("expected"); // null: the command is disabled
        // Rows of this pair: 0 one, 1 two|TWO, 2 three|THREE, 3 four, 4 five on the right only.
        const QByteArray crlfLeft = "one\r\ntwo\r\nthree\r\nfour\r\n";
        const QByteArray crlfRight = "one\r\nTWO\r\nTHREE\r\nfour\r\nfive\r\n";
        QTest::newRow("CR LF line") << crlfLeft << crlfRight << 0 << 1 << int(ID_CLIPBOARD_LINE)
                                    << QStringLiteral("two\r\n");
        // Starts from row 2 and still expects row 1, so the whole run around the current row is
        // copied and not just what follows it.
        QTest::newRow("CR LF difference, left")
            << crlfLeft << crlfRight << 0 << 2 << int(ID_CLIPBOARD_BLOCK)
            << QStringLiteral("two\r\nthree\r\n");
        QTest::newRow("CR LF difference, right")
            << crlfLeft << crlfRight << 2 << 1 << int(ID_CLIPBOARD_BLOCK)
            << QStringLiteral("TWO\r\nTHREE\r\n");
        // Row 1 is of another kind, so the run of equal rows around row 0 is that row alone.
        QTest::newRow("a Same run is a difference too")
            << crlfLeft << crlfRight << 2 << 0 << int(ID_CLIPBOARD_BLOCK)
            << QStringLiteral("one\r\n");
        QTest::newRow("right-only row, right")
            << crlfLeft << crlfRight << 2 << 4 << int(ID_CLIPBOARD_LINE)
            << QStringLiteral("five\r\n");
        // The row exists, but this side has no line in it, so the command is off and not merely
        // copying an empty text.
        QTest::newRow("right-only row, left: no line")
            << crlfLeft << crlfRight << 0 << 4 << int(ID_CLIPBOARD_LINE) << QString();
        QTest::newRow("the merge side: never")
            << crlfLeft << crlfRight << 1 << 0 << int(ID_CLIPBOARD_BLOCK) << QString();
        // Each line decoded by itself: Windows-1252 where it is not UTF-8.
        const QByteArray mixed = "caf\xE9\n\x93quoted\x94\nna\xC3\xAFve\n";
        // The bytes E9, 93 and 94 are not valid UTF-8 where they stand and are read as
        // Windows-1252, while C3 AF in the third line is UTF-8 for one letter. Decoding the block
        // as a whole would get one of the two wrong.
        QTest::newRow("Windows-1252 and UTF-8 lines")
            << mixed << QByteArray("cafe\nquoted\nnaive\n") << 0 << 0 << int(ID_CLIPBOARD_BLOCK)
            << QStringLiteral("caf\u00E9\n\u201Cquoted\u201D\nna\u00EFve\n");
        // The length is given because a byte array made from a plain literal would end at the NUL.
        QTest::newRow("a NUL byte does not cut the line")
            << QByteArray("a\0b\n", 4) << QByteArray("a\0c\n", 4) << 0 << 0
            << int(ID_CLIPBOARD_LINE) << QString::fromUtf16(u"a\0b\n", 4);
        // The copied text gets no line end that the file does not have.
        QTest::newRow("no final line end") << QByteArray("x\nlast") << QByteArray("x\nLAST") << 2
                                           << 1 << int(ID_CLIPBOARD_LINE) << QStringLiteral("LAST");
    }
    void clipboardTexts()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(int, side);
        QFETCH(int, row);
        QFETCH(int, command);
        QFETCH(QString, expected);
        FileFrame *frame = Compare(left, right);
        QVERIFY(frame);
        frame->Session().SetCurrentSide(side);
        frame->Session().SetCurrentRow(row);
        // A known text beforehand shows whether a disabled command left the clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The command must run exactly when a text is expected.
        QCOMPARE(Run(*frame, command), !expected.isNull());
        const QString shown = QGuiApplication::clipboard()->text();
        QCOMPARE(shown, expected.isNull() ? QStringLiteral("before") : expected);
    }

    void ctrlCCopiesTheBoxTextInABoxAndTheLineInThePanes()
    {
        FileFrame *frame = Compare("one\n", "two\n");
        QVERIFY(frame);
        // Widgets get the keyboard focus only in an active window, and the rest of the test
        // depends on focus.
        QVERIFY(QTest::qWaitForWindowActive(run_->application->Frame()));
        QLineEdit *edit = frame->FilePane().Box(LeftSide).lineEdit();
        QVERIFY(edit);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->setSelection(0, 4); // "/tmp"
        // Brings the command states up to date now, since they depend on which widget has the
        // focus.
        run_->application->CommandSet()->UpdateNow();
        QVERIFY(run_->application->CommandSet()->Action(ID_CLIPBOARD_LINE)->isEnabled());
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), edit->selectedText());
        // In the panes the same key copies the current line.
        frame->View()->setFocus();
        QTRY_VERIFY(frame->View()->hasFocus());
        run_->application->CommandSet()->UpdateNow();
        QTest::keyClick(frame->View(), Qt::Key_C, Qt::ControlModifier);
        // The current row is still 0 and the current side the left one, so the key copies "one"
        // with its line end.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\n"));
    }

    // ---- Export

    void exportsEqualTheHeadlessReport_data()
    {
        // Each row ties a menu command to the chooser title it shows and to the name of the same
        // report on the command line.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("title");
        QTest::addColumn<QString>("mode");
        QTest::newRow("all") << int(ID_EXPORT_ALL) << int(StrExportAllTitle)
                             << QStringLiteral("all");
        QTest::newRow("differences") << int(ID_EXPORT_DIFFERENCES) << int(StrExportDifferencesTitle)
                                     << QStringLiteral("differences");
        QTest::newRow("context") << int(ID_EXPORT_CONTEXT) << int(StrExportContextTitle)
                                 << QStringLiteral("context");
    }
    void exportsEqualTheHeadlessReport()
    {
        QFETCH(int, command);
        QFETCH(int, title);
        QFETCH(QString, mode);
        QByteArray left, right;
        for (int i = 0; i < 40; ++i) {
            // The tab, the markup characters and the two spaces make the tab stop, the escaping
            // and the visible white space matter in the report.
            const QByteArray line = "line\t" + QByteArray::number(i) + " <&>  x\n";
            left += line;
            // Rows 5, 18 and 31 differ, which gives three separate differences with equal rows
            // between them.
            right += i % 13 == 5 ? "changed " + line : line;
        }
        FileFrame *frame = Compare(left, right);
        QVERIFY(frame);
        AppSettings &settings = LiveSettings();
        // These three settings must match the options passed to the separate process further down,
        // or the two reports differ.
        settings.SetShowLineNumbers(1);
        settings.SetShowWhiteSpace(true);
        settings.SetTabStop(3);
        const QString before = ToQString(settings.ExportResults());

        const QString target = Path("report.html");
        // Queued before the command runs, because the fake chooser answers from this list.
        run_->prompts.paths.push_back(target);
        QVERIFY(Run(*frame, command));
        QCOMPARE(run_->prompts.asked.size(), std::size_t(1));
        // This refers into the list of questions and must not be used after that list is cleared
        // below.
        const FakePrompts::Question &asked = run_->prompts.asked.front();
        QVERIFY(asked.kind == FakePrompts::Kind::SaveFile);
        QCOMPARE(asked.text, Text(title));
        QCOMPARE(asked.filters, Text(StrExportFilter));
        QCOMPARE(asked.suffix, QStringLiteral(".html"));
        // The chooser starts from the setting as it was before the export, which then replaces it
        // with the chosen path.
        QCOMPARE(asked.start, ToQString(BoxTextPath(before)));
        QCOMPARE(ToQString(settings.ExportResults()), target);

        // The headless mode with the same pair and settings.
        const QString headless = Path("headless.html");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Gives the process the same user folder as the running application, so both start from
        // the same profile.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), run_->profile.UserFolder());
        // The report mode leaves its rows to the end of the process on
        // purpose; a sanitizer build must not call that a leak.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        process.setProcessEnvironment(environment);
        // The "--" ends the options, so the two paths after it are taken as files.
        process.start(BuiltBinFolder() + QStringLiteral("/lorrimax"),
                      {QStringLiteral("--report=") + mode, QStringLiteral("--line-numbers=lines"),
                       QStringLiteral("--show-white-space=1"), QStringLiteral("--tab-stop=3"),
                       QStringLiteral("--output"), headless, QStringLiteral("--"), Path("left.txt"),
                       Path("right.txt")});
        QVERIFY(process.waitForFinished(20000));
        // An exit code of 1 is expected for this pair, which has differences. The process's error
        // output is shown if the check fails.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1,
                 process.readAllStandardError().constData());
        const QByteArray exported = ReadAll(target);
        // Two unreadable files would both read as empty and compare equal, so the content is
        // checked first.
        QVERIFY(exported.contains("changed"));
        QCOMPARE(WithoutDate(exported), WithoutDate(ReadAll(headless)));

        // The chooser starts from the last report the next time.
        run_->prompts.asked.clear();
        QVERIFY(Run(*frame, command));
        QCOMPARE(run_->prompts.asked.front().start, target);
    }

    void aCancelledExportWritesNothing()
    {
        FileFrame *frame = Compare("a\n", "b\n");
        QVERIFY(frame);
        const rare::String before = LiveSettings().ExportResults();
        // No path is queued, which the fake chooser treats as a cancel. Run still returns true,
        // since it tells only that the command was enabled.
        QVERIFY(Run(*frame, ID_EXPORT_ALL));
        QCOMPARE(run_->prompts.asked.size(), std::size_t(1));
        QVERIFY(LiveSettings().ExportResults() == before);
        QVERIFY(QDir(dir_->path()).entryList({QStringLiteral("*.html")}).isEmpty());
    }

    void aFailedExportSaysWhyAndKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("target"); // relative to the scratch folder
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<bool>("sizeLimit");
        // Each reason is the system's own text for the error, so these rows expect English
        // messages.
        QTest::newRow("a missing folder")
            << QStringLiteral("missing/report.html") << QStringLiteral("No such file or directory")
            << false << false;
        QTest::newRow("a folder that cannot be written")
            << QStringLiteral("locked/report.html") << QStringLiteral("Permission denied") << true
            << false;
        QTest::newRow("the file size limit") << QStringLiteral("open/report.html")
                                             << QStringLiteral("File too large") << false << true;
    }
    void aFailedExportSaysWhyAndKeepsTheOldFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QFETCH(bool, readOnlyFolder);
        QFETCH(bool, sizeLimit);
        // The superuser may write into a folder without write permission, so the expected failure
        // would not happen.
        if (readOnlyFolder && geteuid() == 0)
            QSKIP("modes do not bind the superuser");
        // 2000 lines of at least 12 bytes make 24000 bytes for the left side alone, so the report
        // passes the limit of 16384 bytes set below.
        QByteArray left, right;
        for (int i = 0; i < 2000; ++i) {
            left += "left line " + QByteArray::number(i) + "\n";
            right += "right line " + QByteArray::number(i) + "\n";
        }
        FileFrame *frame = Compare(left, right);
        QVERIFY(frame);
        const QString folder = QFileInfo(Path(target)).path();
        const QByteArray old = "the old report";
        if (target.startsWith(QStringLiteral("missing"))) {
            QVERIFY(!QFileInfo::exists(folder));
        } else {
            QVERIFY(QDir().mkpath(folder));
            // The old report must survive the failure, so it needs content that can be recognised
            // later.
            QVERIFY(WriteAll(Path(target), old));
        }
        // The folder can still be entered and read, but no new file can be made in it. The old
        // report's own permissions stay as they were.
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Kept so that the limit can be put back exactly as it was found.
        const rlimit unlimited = limit;
        auto oldHandler = SIG_DFL;
        if (sizeLimit) {
            oldHandler = std::signal(SIGXFSZ, SIG_IGN); // fail the write, not the test
            // Lowers the soft limit only. The hard limit stays, so an ordinary process may raise
            // the soft one again.
            limit.rlim_cur = 16 * 1024;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        }

        run_->prompts.paths.push_back(Path(target));
        // The result is kept and checked later, because a failing QVERIFY returns at once and
        // would skip the restoring steps below.
        const bool ran = Run(*frame, ID_EXPORT_ALL);
        if (sizeLimit) {
            // Has to come before anything else writes a file, since the limit holds for the whole
            // process.
            setrlimit(RLIMIT_FSIZE, &unlimited);
            std::signal(SIGXFSZ, oldHandler);
        }
        // Without write permission the scratch folder could not be removed at the end of the test.
        if (readOnlyFolder)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(ran);
        // One question is the file chooser, the other the error message.
        QCOMPARE(run_->prompts.asked.size(), std::size_t(2));
        const FakePrompts::Question &message = run_->prompts.asked.back();
        QCOMPARE(message.text, Text(StrExportFailed, Path(target), reason));
        QVERIFY(message.icon == Prompts::Icon::Error);
        if (!target.startsWith(QStringLiteral("missing"))) {
            QCOMPARE(ReadAll(Path(target)), old);
            // Hidden files are listed too, so a temporary file left beside the report would be
            // noticed.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("report.html")});
        }
    }

    // ---- Open with the default program

    void openWithTheDefaultProgram()
    {
        // Records what would have been opened and is not passed to the frame, so it has to exist
        // before the first command and stay alive through the last.
        FakeDesktopServices desktop;
        FileFrame *frame = Compare("a\n", "b\n");
        QVERIFY(frame);
        ComparisonSession &session = frame->Session();
        session.SetCurrentSide(RightSide);
        QVERIFY(Run(*frame, ID_OPEN_WITH_PROGRAM));
        // The file of the current side is opened, here the right one.
        QCOMPARE(desktop.opened, QStringList{Path("right.txt")});
        QVERIFY(run_->prompts.asked.empty());

        // The merge side without a file: disabled, nothing opened (not the
        // current folder either).
        session.SetCurrentSide(MergeSide);
        QVERIFY(!Enabled(*frame, ID_OPEN_WITH_PROGRAM));
        // Calls the handler directly, past the enabled check, to show that the command itself also
        // opens nothing.
        frame->Handle(ID_OPEN_WITH_PROGRAM);
        QCOMPARE(desktop.opened.size(), 1);

        // The box's file went away: the system's reason, nothing opened.
        session.SetCurrentSide(LeftSide);
        // Changes the path in the box without comparing again; the command goes by the box and not
        // by the files that were compared.
        frame->FilePane().SetPath(LeftSide, Path("gone.txt"));
        QVERIFY(Run(*frame, ID_OPEN_WITH_PROGRAM));
        // Still one: the missing file is noticed before any program is asked to open it.
        QCOMPARE(desktop.opened.size(), 1);
        QCOMPARE(desktop.errors, QStringList{Text(StrOpenFailed, Path("gone.txt"),
                                                  QStringLiteral("No such file or directory"))});

        // No program opens it.
        desktop.errors.clear();
        // Makes the fake report that opening failed. The attempt is still recorded, so the count
        // rises to 2.
        desktop.result = false;
        frame->FilePane().SetPath(LeftSide, Path("left.txt"));
        QVERIFY(Run(*frame, ID_OPEN_WITH_PROGRAM));
        QCOMPARE(desktop.opened.size(), 2);
        // The system gives no reason in this case, so the message uses a text from the resources.
        QCOMPARE(desktop.errors,
                 QStringList{Text(StrOpenFailed, Path("left.txt"), Text(StrNoProgram))});
        // Both failures were reported through the desktop services and not through the window's
        // prompts.
        QVERIFY(run_->prompts.asked.empty());
    }
};

QTEST_MAIN(TextCommandsTest)
#include "TextCommandsTest.moc"
