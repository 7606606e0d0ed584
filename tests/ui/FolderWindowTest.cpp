// The folder window on trees built in a scratch folder: the edge cases of
// its rows after copies and deletions, opening a pair, the undo switch with
// the backup folders, drops onto a row, a cancelled copy, the window held
// open while an operation runs, the question before a deletion that cannot
// be undone or recovered, and the file window's "compare folders".
//
// The trees live under the scratch XDG_DATA_HOME, so that deletions go to
// the scratch trash on the same file system; the backups go to a scratch
// TMPDIR.
#include "FakeDesktopServices.h"
#include "FakePrompts.h"
#include "UiTestSupport.h"

#include "gui/QtColour.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/folder/FolderComparisonJob.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/folder/FolderFrame.h"
#include "src/ui/folder/FolderListView.h"
#include "src/ui/folder/FolderRowPainter.h"
#include "src/ui/shell/ChildView.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/text/FileFrame.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <functional>

#include <unistd.h>

using namespace lmx;

namespace {

QString Text(int id)
{
    return ToQString(rare::LoadResString(id));
}

// Two folders "l" and "r" under the scratch data folder.
class Trees
{
public:
    Trees()
        : dir_(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/trees-XXXXXX")
    {
        QDir().mkpath(Left());
        QDir().mkpath(Right());
    }
    QString Left() const { return dir_.filePath("l"); }
    QString Right() const { return dir_.filePath("r"); }
    QString Path(const QString &name) const { return dir_.filePath(name); }

    // A file of `text`, modified `age` seconds before a fixed moment.
    void File(const QString &name, const QByteArray &text, int age = 0)
    {
        const QString path = Path(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.flush(); // a later write would set the time anew
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1600000000 - age),
                         QFileDevice::FileModificationTime);
    }
    QByteArray Content(const QString &name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    bool Exists(const QString &name) const { return QFileInfo::exists(Path(name)); }
    // The names in folder `name`, sorted, "lmx-" asides included.
    QStringList Listing(const QString &name) const
    {
        return QDir(Path(name))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

private:
    QTemporaryDir dir_;
};

// Whether the scratch trash holds an entry named `name`.
bool InTrash(const QString &name)
{
    return QFileInfo::exists(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Trash/files/" +
                             name);
}

// Stops the first operation titled `stopTitle` at its first advance, and
// runs `during` at every advance.
class TestProgress : public OperationProgress
{
public:
    int stopTitle = -1;
    std::function<void()> during;
    QList<int> titles;

    void Begin(int titleId, const ProgressTotal &) override { titles.append(titleId); }
    bool Advance(std::int64_t) override
    {
        if (during)
            during();
        return titles.last() != stopTitle;
    }
    void End() override {}
};

} // namespace

class FolderWindowTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir temp_{QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/tmp-XXXXXX"};

    std::unique_ptr<StartedApplication> Start()
    {
        auto run = std::make_unique<StartedApplication>();
        if (!run->started)
            return nullptr;
        for (QMdiSubWindow *window : Main(*run)->Area()->subWindowList())
            delete window;
        AppSettings &settings = LiveSettings();
        settings.SetFolderUndo(true);
        settings.SetShowSame(true);
        settings.SetIdenticalMessage(false);
        settings.SetDropDelete(true);
        settings.SetCompareQuick(false);
        settings.SetScrollToFirst(false);
        return run;
    }
    static MainFrame *Main(StartedApplication &run) { return run.application->Frame(); }
    static FolderFrame *Compare(StartedApplication &run, const Trees &trees)
    {
        auto *frame = static_cast<FolderFrame *>(
            Main(run)->OpenFolderComparison(FromQString(trees.Left()), FromQString(trees.Right())));
        Wait(*frame);
        return frame;
    }
    static void Wait(ChildFrame &frame)
    {
        QTRY_VERIFY(frame.Session().State() == ComparisonState::Compared ||
                    frame.Session().State() == ComparisonState::Failed);
    }
    static FolderComparisonJob &Job(FolderFrame &frame)
    {
        return *static_cast<FolderComparisonJob *>(frame.Session().Job());
    }
    // Makes the row showing `name` current on `side`; answers it.
    static FolderItem *Select(FolderFrame &frame, const QString &name, int side)
    {
        FolderComparisonJob &job = Job(frame);
        for (int i = 0; i < job.ItemCount(); ++i) {
            FolderItem &row = *job.FolderItemAt(i);
            for (const int s : {LeftSide, RightSide}) {
                if (ToQString(row.names[s]) == name) {
                    frame.Session().SetCurrentRow(i);
                    frame.Session().SetCurrentSide(side);
                    return &row;
                }
            }
        }
        return nullptr;
    }
    static bool Enabled(ChildFrame &frame, int id)
    {
        CommandState state;
        return frame.Update(id, state) && state.enabled;
    }
    static bool Run(ChildFrame &frame, int id)
    {
        if (!Enabled(frame, id))
            return false;
        frame.Handle(id);
        return true;
    }
    static QString UndoText(ChildFrame &frame)
    {
        CommandState state;
        frame.Update(ID_EDIT_UNDO, state);
        return state.text.value_or(QString());
    }
    int Backups() const
    {
        return QDir(temp_.path()).entryList({"lmx-*"}, QDir::AllEntries | QDir::Hidden).size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(temp_.isValid());
        qputenv("TMPDIR", QFile::encodeName(temp_.path()));
        // The scratch trash starts empty, so what a test finds there is its own.
        QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Trash").removeRecursively();
    }

    // The list: rows at least 18 pixels, the names' margin the gutter, no
    // horizontal scrolling, menu 105, the rows in their colours, a double
    // click that opens a pair.
    void theList()
    {
        auto run = Start();
        QVERIFY(run);
        Trees trees;
        trees.File("l/a.txt", "alpha");
        trees.File("l/s.txt", "same");
        trees.File("r/s.txt", "same");
        trees.File("r/z.txt", "zeta");
        FolderFrame *frame = Compare(*run, trees);
        auto *view = qobject_cast<FolderListView *>(frame->Pane()->View());
        QVERIFY(view);
        QVERIFY(view->RowHeight() >= 18);
        QCOMPARE(view->TextLeftMargin(), 15);
        QCOMPARE(view->ConnectorMargin(), 9);
        QVERIFY(!view->CanScrollHorizontally());
        QCOMPARE(view->ContextMenuId(), 105);
        QMenu *menu = Main(*run)->ContextMenu(105);
        QVERIFY(menu);
        QList<int> ids;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                ids.append(action->data().toInt());
        }
        QCOMPARE(ids, QList<int>({ID_OPEN_ROW, ID_OPEN_WITH_PROGRAM, ID_COPY_LINE_LEFT,
                                  ID_COPY_LINE_RIGHT, ID_COPY_BLOCK_LEFT, ID_COPY_BLOCK_RIGHT,
                                  ID_DELETE_LINE, ID_DELETE_BLOCK}));

        // Rows a.txt (LeftOnly), s.txt (Same), z.txt (RightOnly), probed
        // just inside each cell's outer edge.
        const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const Colours &colours = TheColours();
        const int h = view->RowHeight();
        const int left = view->PaneLeft(LeftSide) + 2;
        const int right = view->PaneRight(RightSide) - 3;
        QCOMPARE(image.pixelColor(left, h / 2), ToQColor(colours.LeftBkColor()));
        QCOMPARE(image.pixelColor(right, h / 2), ToQColor(colours.EmptyBkColor()));
        QCOMPARE(image.pixelColor(left, h + h / 2), QColor(Qt::white));
        QCOMPARE(image.pixelColor(left, 2 * h + h / 2), ToQColor(colours.EmptyBkColor()));
        QCOMPARE(image.pixelColor(right, 2 * h + h / 2), QColor(0xA6, 0xCA, 0xF0));

        // A double click on the Same row compares its two files.
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(left + 40, h + h / 2));
        QCOMPARE(frame->Session().CurrentRow(), 1);
        auto *opened = qobject_cast<FileFrame *>(Main(*run)->ActiveChild());
        QVERIFY(opened);
        QCOMPARE(opened->Pane()->PathOf(RightSide), trees.Path("r/s.txt"));
        Wait(*opened);
        // On a one-sided row nothing opens.
        Main(*run)->Area()->setActiveSubWindow(frame->SubWindow());
        const int windows = int(Main(*run)->Children().size());
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(left + 40, h / 2));
        QCOMPARE(frame->Session().CurrentRow(), 0);
        QCOMPARE(int(Main(*run)->Children().size()), windows);
    }

    // The edge cases of the rows: a copied LeftOnly file, a deleted right
    // side, the notes of a Different pair.
    void rowsAfterCopiesAndDeletions()
    {
        auto run = Start();
        QVERIFY(run);
        LiveSettings().SetCompareQuick(true);
        Trees trees;
        trees.File("l/a.txt", "alpha");
        trees.File("l/b.txt", "same");
        trees.File("r/b.txt", "same");
        trees.File("l/c.txt", "newer and larger", 0);
        trees.File("r/c.txt", "older", 100);
        FolderFrame *frame = Compare(*run, trees);
        QCOMPARE(frame->Session().DifferenceCount(), 2);

        FolderItem *c = Select(*frame, "c.txt", LeftSide);
        QVERIFY(c);
        QCOMPARE(c->kind, RowKind::Different);
        QCOMPARE(ShownNote(*c, LeftSide), QStringLiteral("(newer, larger, different contents)"));
        QCOMPARE(ShownNote(*c, RightSide), QStringLiteral("(older, smaller, different contents)"));

        // A LeftOnly file copied to the right: Same, both sides show its
        // name, the right side carries the copy mark.
        FolderItem *a = Select(*frame, "a.txt", LeftSide);
        QVERIFY(a);
        QVERIFY(!Enabled(*frame, ID_OPEN_ROW));
        QVERIFY(Run(*frame, ID_COPY_LINE_RIGHT));
        QCOMPARE(a->kind, RowKind::Same);
        QCOMPARE(a->flags[RightSide], RowFlag::OtherLine);
        QVERIFY(a->version[RightSide] != a->baselineVersion[RightSide]);
        QCOMPARE(ShownEntryName(*a, RightSide), QStringLiteral("a.txt"));
        QCOMPARE(trees.Content("r/a.txt"), QByteArray("alpha"));
        QCOMPARE(UndoText(*frame), "Undo " + Text(StrDescCopyLineRight));
        QCOMPARE(frame->Pane()->SideIndicator(RightSide), 0);
        QCOMPARE(frame->Pane()->SideIndicator(LeftSide), -1);
        // ... and opening it compares the two files of that name.
        QVERIFY(Run(*frame, ID_OPEN_ROW));
        auto *opened = qobject_cast<FileFrame *>(Main(*run)->ActiveChild());
        QVERIFY(opened);
        QCOMPARE(opened->Pane()->PathOf(LeftSide), trees.Path("l/a.txt"));
        QCOMPARE(opened->Pane()->PathOf(RightSide), trees.Path("r/a.txt"));
        Wait(*opened);
        QCOMPARE(opened->Session().DifferenceCount(), 0);

        // The right side of a Same row deleted: a LeftOnly row, its right
        // side blank; the file is in the trash.
        FolderItem *b = Select(*frame, "b.txt", RightSide);
        QVERIFY(Run(*frame, ID_DELETE_LINE));
        QCOMPARE(b->kind, RowKind::LeftOnly);
        QCOMPARE(ShownEntryName(*b, RightSide), QString());
        QVERIFY(!trees.Exists("r/b.txt"));
        QVERIFY(InTrash("b.txt"));
        QCOMPARE(UndoText(*frame), "Undo " + Text(StrDescDeleteLine));
    }

    void identicalFoldersTellIt()
    {
        auto run = Start();
        QVERIFY(run);
        LiveSettings().SetIdenticalMessage(true);
        Trees trees;
        trees.File("l/x.txt", "x");
        trees.File("r/x.txt", "x");
        Compare(*run, trees);
        QCOMPARE(run->prompts.Texts(), QStringList({Text(StrFoldersIdentical)}));
    }

    // With undo on, a deletion keeps a backup exactly while it is executed;
    // a new comparison drops it.
    void undoAndRedoWithTheBackup()
    {
        auto run = Start();
        QVERIFY(run);
        Trees trees;
        trees.File("l/c.txt", "left", 0);
        trees.File("r/c.txt", "right side", 100);
        FolderFrame *frame = Compare(*run, trees);
        QVERIFY(frame->UndoSwitch());
        FolderItem *c = Select(*frame, "c.txt", LeftSide);
        QCOMPARE(Backups(), 0);
        QVERIFY(Run(*frame, ID_DELETE_LINE));
        QCOMPARE(c->kind, RowKind::RightOnly);
        QVERIFY(!trees.Exists("l/c.txt"));
        QCOMPARE(Backups(), 1);
        QVERIFY(Run(*frame, ID_EDIT_UNDO));
        QCOMPARE(c->kind, RowKind::Different);
        QCOMPARE(c->flags[LeftSide], 0);
        QCOMPARE(trees.Content("l/c.txt"), QByteArray("left"));
        QCOMPARE(Backups(), 0);
        QCOMPARE(frame->Pane()->SideIndicator(LeftSide), -1);
        QVERIFY(Run(*frame, ID_EDIT_REDO));
        QCOMPARE(c->kind, RowKind::RightOnly);
        QCOMPARE(Backups(), 1);
        frame->Compare();
        Wait(*frame);
        QCOMPARE(Backups(), 0);
        QVERIFY(!Enabled(*frame, ID_EDIT_UNDO));
    }

    // The undo switch is FolderUndo as it was when the comparison started;
    // off, an action runs once and leaves nothing to undo.
    void undoSwitchOff()
    {
        auto run = Start();
        QVERIFY(run);
        LiveSettings().SetFolderUndo(false);
        Trees trees;
        trees.File("l/a.txt", "alpha");
        trees.File("l/d.txt", "delta");
        FolderFrame *frame = Compare(*run, trees);
        LiveSettings().SetFolderUndo(true);
        QVERIFY(!frame->UndoSwitch());
        Select(*frame, "a.txt", LeftSide);
        QVERIFY(Run(*frame, ID_COPY_LINE_RIGHT));
        QCOMPARE(trees.Content("r/a.txt"), QByteArray("alpha"));
        Select(*frame, "d.txt", LeftSide);
        QVERIFY(Run(*frame, ID_DELETE_LINE));
        QVERIFY(InTrash("d.txt"));
        QCOMPARE(Backups(), 0);
        QVERIFY(!Enabled(*frame, ID_EDIT_UNDO));
        QCOMPARE(UndoText(*frame), Text(StrCannotUndo));
        QVERIFY2(run->prompts.asked.empty(), "the trash took it: nothing to ask");
        frame->Compare();
        Wait(*frame);
        QVERIFY(frame->UndoSwitch());
    }

    // Drops onto the current row: only onto the other side, never onto a
    // Same row; Shift copies the block.  Outside the list, a deletion with
    // DropDelete only.
    void dropsOntoTheRow()
    {
        auto run = Start();
        QVERIFY(run);
        Trees trees;
        trees.File("l/a1", "1");
        trees.File("l/a2", "2");
        trees.File("l/a3", "3");
        trees.File("l/s", "s");
        trees.File("r/s", "s");
        FolderFrame *frame = Compare(*run, trees);
        QCOMPARE(frame->Session().DifferenceCount(), 1); // three LeftOnly rows, one block
        Select(*frame, "a2", LeftSide);
        const int a2 = frame->Session().CurrentRow();
        QVERIFY(!frame->DropRows(LeftSide, a2, false));
        QVERIFY2(!frame->DropRows(RightSide, a2 + 1, false), "only onto the current row");
        QVERIFY(frame->DropRows(RightSide, a2, true));
        QCOMPARE(trees.Listing("r"), QStringList({"a1", "a2", "a3", "s"}));
        QCOMPARE(UndoText(*frame), "Undo " + Text(StrDescCopyBlockRight));
        QCOMPARE(frame->Session().DifferenceCount(), 0);
        FolderItem *s = Select(*frame, "s", RightSide);
        QVERIFY2(!frame->DropRows(LeftSide, frame->Session().CurrentRow(), false),
                 "never onto a Same row");
        QCOMPARE(s->kind, RowKind::Same);

        LiveSettings().SetDropDelete(false);
        QVERIFY(!frame->DeleteDraggedRows(false));
        QVERIFY(trees.Exists("r/s"));
        LiveSettings().SetDropDelete(true);
        QVERIFY(frame->DeleteDraggedRows(false));
        QVERIFY(!trees.Exists("r/s"));
        QCOMPARE(s->kind, RowKind::LeftOnly);
        QCOMPARE(UndoText(*frame), "Undo " + Text(StrDescDeleteLine));
        QVERIFY(Run(*frame, ID_EDIT_UNDO));
        QVERIFY(trees.Exists("r/s"));
    }

    // Cancel in the progress: the copy fails with the rows as they were,
    // nothing pushed, the destination back under its name, no backup left.
    void cancelledCopyChangesNothing()
    {
        auto run = Start();
        QVERIFY(run);
        Trees trees;
        trees.File("l/c.txt", QByteArray(100000, 'L'), 0);
        trees.File("r/c.txt", "old right", 100);
        FolderFrame *frame = Compare(*run, trees);
        TestProgress progress;
        progress.stopTitle = StrProgressCopying;
        frame->SetProgress(&progress);
        FolderItem *c = Select(*frame, "c.txt", LeftSide);
        const int versionBefore = c->version[RightSide];
        QVERIFY(Run(*frame, ID_COPY_LINE_RIGHT));
        QVERIFY(progress.titles.contains(StrProgressCopying));
        QCOMPARE(c->kind, RowKind::Different);
        QCOMPARE(c->flags[RightSide], 0);
        QCOMPARE(int(c->version[RightSide]), versionBefore);
        QVERIFY(!Enabled(*frame, ID_EDIT_UNDO));
        QCOMPARE(trees.Content("r/c.txt"), QByteArray("old right"));
        QCOMPARE(trees.Listing("r"), QStringList({"c.txt"}));
        QCOMPARE(Backups(), 0);
        frame->SetProgress(nullptr);
    }

    // While an operation runs, neither the window nor the main window
    // closes, and the window does not start over.
    void windowHeldWhileAnOperationRuns()
    {
        auto run = Start();
        QVERIFY(run);
        Trees trees;
        trees.File("l/a.txt", QByteArray(10000, 'a'));
        FolderFrame *frame = Compare(*run, trees);
        QPointer<QMdiSubWindow> window = frame->SubWindow();
        TestProgress progress;
        bool tried = false;
        progress.during = [&] {
            if (tried)
                return;
            tried = true;
            QVERIFY(frame->OperationRunning());
            QVERIFY(!window->close());
            QVERIFY(!Main(*run)->close());
            QVERIFY(!Enabled(*frame, ID_COMPARE));
            frame->Compare();
            QCOMPARE(frame->Session().State(), ComparisonState::Compared);
        };
        frame->SetProgress(&progress);
        Select(*frame, "a.txt", LeftSide);
        QVERIFY(Run(*frame, ID_COPY_LINE_RIGHT));
        QVERIFY(tried);
        QVERIFY(!frame->OperationRunning());
        QCOMPARE(trees.Content("r/a.txt").size(), 10000);
        frame->SetProgress(nullptr);
        QVERIFY(window->close());
    }

    // A name that is not UTF-8 cannot go to the trash through Qt: with undo
    // off it is deleted for good only on a yes; with undo on the backup
    // keeps it, so nothing is asked.
    void deletionThatCannotBeRecoveredAsksFirst()
    {
        auto run = Start();
        QVERIFY(run);
        LiveSettings().SetFolderUndo(false);
        Trees trees;
        const QByteArray name("caf\xE9");
        const QByteArray path = QFile::encodeName(trees.Left()) + "/" + name;
        {
            FILE *file = fopen(path.constData(), "w");
            QVERIFY(file);
            fputs("latin-1", file);
            fclose(file);
        }
        FolderFrame *frame = Compare(*run, trees);
        QCOMPARE(Job(*frame).ItemCount(), 1);
        frame->Session().SetCurrentRow(0);
        frame->Session().SetCurrentSide(LeftSide);
        run->prompts.answers = {QMessageBox::No};
        QVERIFY(Run(*frame, ID_DELETE_LINE));
        QCOMPARE(run->prompts.asked.size(), std::size_t(1));
        QCOMPARE(run->prompts.asked[0].icon, Prompts::Icon::Warning);
        QVERIFY(run->prompts.asked[0].text.contains(QStringLiteral("/caf\uFFFD\" ")));
        QVERIFY(access(path.constData(), F_OK) == 0);
        QCOMPARE(Job(*frame).FolderItemAt(0)->kind, RowKind::LeftOnly);
        run->prompts.answers = {QMessageBox::Yes};
        QVERIFY(Run(*frame, ID_DELETE_LINE));
        QVERIFY(access(path.constData(), F_OK) != 0);
        QCOMPARE(Job(*frame).FolderItemAt(0)->kind, RowKind::Removed);

        LiveSettings().SetFolderUndo(true);
        {
            FILE *file = fopen(path.constData(), "w");
            QVERIFY(file);
            fclose(file);
        }
        frame->Compare();
        Wait(*frame);
        run->prompts.asked.clear();
        frame->Session().SetCurrentRow(0);
        QVERIFY(Run(*frame, ID_DELETE_LINE));
        QVERIFY(run->prompts.asked.empty());
        QVERIFY(access(path.constData(), F_OK) != 0);
        QVERIFY(Run(*frame, ID_EDIT_UNDO));
        QVERIFY(access(path.constData(), F_OK) == 0);
        unlink(path.constData()); // Qt cannot name it to clean up
    }

    void openWithProgram()
    {
        auto run = Start();
        QVERIFY(run);
        FakeDesktopServices desktop;
        Trees trees;
        trees.File("r/only.txt", "r");
        FolderFrame *frame = Compare(*run, trees);
        Select(*frame, "only.txt", LeftSide);
        QVERIFY2(!Enabled(*frame, ID_OPEN_WITH_PROGRAM), "no entry on the left");
        frame->Session().SetCurrentSide(RightSide);
        QVERIFY(Run(*frame, ID_OPEN_WITH_PROGRAM));
        QCOMPARE(desktop.opened, QStringList({trees.Path("r/only.txt")}));
        desktop.result = false;
        QVERIFY(Run(*frame, ID_OPEN_WITH_PROGRAM));
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(desktop.errors[0].startsWith('"' + trees.Path("r/only.txt") + '"'));
    }

    // 32924 in a file window: the folders that hold its two files.
    void fileWindowComparesTheFolders()
    {
        auto run = Start();
        QVERIFY(run);
        Trees trees;
        trees.File("l/f.txt", "one\n");
        trees.File("r/g.txt", "two\n");
        ChildFrame *file = Main(*run)->OpenFileComparison(FromQString(trees.Path("l/f.txt")),
                                                          FromQString(trees.Path("r/g.txt")));
        QVERIFY(!Enabled(*file, ID_COMPARE_FOLDERS));
        Wait(*file);
        QVERIFY(Run(*file, ID_COMPARE_FOLDERS));
        auto *folders = qobject_cast<FolderFrame *>(Main(*run)->ActiveChild());
        QVERIFY(folders);
        QCOMPARE(folders->Pane()->PathOf(LeftSide), trees.Left());
        QCOMPARE(folders->Pane()->PathOf(RightSide), trees.Right());
        Wait(*folders);
        QCOMPARE(Job(*folders).ItemCount(), 2);
    }
};

QTEST_MAIN(FolderWindowTest)
#include "FolderWindowTest.moc"
