// The main window with its comparison windows: tabs, caption, menus,
// toggles, arranging, drops, the status pane and the close.
#include "FakePrompts.h"
#include "TestJobs.h"
#include "UiTestSupport.h"

#include "rare/Registry.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/Captions.h"
#include "src/ui/shell/ChildFrame.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/shell/MdiTabBar.h"
#include "src/ui/shell/MenuIcons.h"
#include "src/ui/shell/WindowPlacement.h"
#include "src/ui/text/FileFrame.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace lmx;

namespace {

// A file window whose CanDiscard answers as told and counts the questions.
class AskedFrame : public FileFrame
{
public:
    bool CanDiscard() override
    {
        ++asked;
        return answer;
    }
    // Agreeing is the default, so a test sets this only on the window that should refuse.
    bool answer = true;
    int asked = 0;
};

// Compares the pictures drawn at 16 pixels, because QIcon has no equality operator and two icons
// built separately can still look the same.
bool SameIcon(const QIcon &a, const QIcon &b)
{
    return a.pixmap(16).toImage() == b.pixmap(16).toImage();
}

} // namespace

// Each test starts its own application through Start and drives it by calling the frame, executing
// command ids or sending events. Update is called before reading tabs, captions, check marks or
// the status pane, so that they reflect the change just made. Settings are read and written
// through LiveSettings, which the tests set explicitly where a result depends on them.
class MainFrameTest : public QObject
{
    Q_OBJECT

private:
    // A started application with no window open (the start opens one).
    std::unique_ptr<StartedApplication> Start()
    {
        auto run = std::make_unique<StartedApplication>();
        // A failed start is handed back as null, and each test checks it with QVERIFY: that macro
        // returns from the function it stands in, so here it could not stop the test.
        if (!run->started)
            return nullptr;
        // subWindowList returns a list of its own, so deleting windows does not disturb the loop.
        // Deleting also bypasses the close, so no window is asked whether it may go.
        for (QMdiSubWindow *window : Frame(*run)->Area()->subWindowList())
            delete window;
        Update(*run);
        return run;
    }
    static MainFrame *Frame(StartedApplication &run) { return run.application->Frame(); }
    static void Update(StartedApplication &run) { run.application->CommandSet()->UpdateNow(); }
    static bool Execute(StartedApplication &run, int id)
    {
        return run.application->CommandSet()->Execute(id);
    }
    static QStringList TabTexts(MdiTabBar *tabs)
    {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts.append(tabs->tabText(i));
        return texts;
    }

private slots:
    void tabsFollowTheWindows()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = Frame(*run);
        MdiTabBar *tabs = frame->TabBar();
        QVERIFY(tabs->isHidden()); // no window, no strip
        ChildFrame *first = frame->OpenFileComparison(u"/a/one.txt", u"/b/one.txt");
        ChildFrame *middle = frame->OpenFolderComparison(u"/a", u"/b");
        ChildFrame *last = frame->OpenFileComparison(u"/a/three.txt", u"/b/3.txt");
        Update(*run);
        // A tab shows the last part of each path, left side first: /a/three.txt and /b/3.txt give
        // "three.txt - 3.txt".
        QCOMPARE(TabTexts(tabs), (QStringList{"one.txt - one.txt", "a - b", "three.txt - 3.txt"}));
        QVERIFY(!tabs->isHidden());
        QCOMPARE(tabs->currentIndex(), 2);

        // Removing the middle window rather than the last shows that the tabs behind it move up:
        // the third window's tab now has index 1.
        delete middle->SubWindow();
        Update(*run);
        QCOMPARE(TabTexts(tabs), (QStringList{"one.txt - one.txt", "three.txt - 3.txt"}));
        for (int i = 0; i < 2; ++i)
            QVERIFY(SameIcon(tabs->tabIcon(i), WindowIcon(MainFrame::FileMenu)));
        // Guards the loop above: if file and folder windows had the same icon, or both had none,
        // the loop would pass without proving anything.
        QVERIFY(!SameIcon(WindowIcon(MainFrame::FileMenu), WindowIcon(MainFrame::FolderMenu)));

        // A click on a tab brings its window to the front.
        tabs->setCurrentIndex(0);
        QCOMPARE(frame->ActiveChild(), first);
        Update(*run);
        // The update must keep the tab the click chose, not move the selection back to the window
        // opened last.
        QCOMPARE(tabs->currentIndex(), 0);

        // A right click on a tab selects it and opens its window's system
        // menu (closed here as soon as it shows); beside the tabs, nothing.
        bool menuShown = false;
        // This has to be queued before the event is sent, because the menu holds up sendEvent
        // until it closes. The timer then fires inside the menu's own event loop. Without it the
        // test would hang there.
        QTimer::singleShot(0, [&] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                // The menu is compared before it is closed, and with the second tab's window,
                // although the first was active when the click came.
                menuShown = popup == last->SubWindow()->systemMenu();
                popup->close();
            }
        });
        QContextMenuEvent onTab(QContextMenuEvent::Mouse, tabs->tabRect(1).center(),
                                tabs->mapToGlobal(tabs->tabRect(1).center()));
        QCoreApplication::sendEvent(tabs, &onTab);
        QVERIFY(menuShown);
        QCOMPARE(frame->ActiveChild(), last);
        // Tab 1 is the last one, so a point 20 pixels beyond its right edge lies on no tab.
        const QPoint beside(tabs->tabRect(1).right() + 20, tabs->height() / 2);
        QContextMenuEvent offTab(QContextMenuEvent::Mouse, beside, tabs->mapToGlobal(beside));
        QCoreApplication::sendEvent(tabs, &offTab); // would wait in a menu otherwise
        QCOMPARE(frame->ActiveChild(), last);

        delete first->SubWindow();
        delete last->SubWindow();
        Update(*run);
        QVERIFY(tabs->isHidden());
    }

    void tabTextsShowTitlesAsWritten()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = Frame(*run);
        // Both names hold characters that Qt treats specially: "&" marks a shortcut letter in a
        // tab's text, and "[*]" is the modified marker in a window title. Each place has to escape
        // its own and leave the other alone.
        frame->OpenFileComparison(u"/x/a&b.txt", u"/x/c[*].txt");
        Update(*run);
        // "&&" shows as "&" on the tab.
        QCOMPARE(frame->TabBar()->tabText(0), QStringLiteral("a&&b.txt - c[*].txt"));
        // Qt replaces a single "[*]" in a window title by the modified mark, or by nothing;
        // doubled, it is shown as a plain "[*]". The "&" needs no doubling here.
        QCOMPARE(frame->ActiveChild()->SubWindow()->windowTitle(),
                 QStringLiteral("a&b.txt - c[*][*].txt"));
        // A long name shows its head and tail.
        const QString longName = QStringLiteral("/x/") + QString(300, QLatin1Char('n'));
        frame->OpenFileComparison(FromQString(longName), u"/x/y");
        Update(*run);
        // The 300 letters become 12 from the head, three dots and 8 from the tail, 23 characters
        // in all. Each name is shortened by itself, so the short "y" stays whole.
        QCOMPARE(frame->TabBar()->tabText(1),
                 QString(12, QLatin1Char('n')) + QStringLiteral("...") +
                     QString(8, QLatin1Char('n')) + QStringLiteral(" - y"));
    }

    void viewTabsOffHidesTheStrip()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = Frame(*run);
        QVERIFY(Execute(*run, ID_VIEW_TABS)); // with no window: the setting flips
        QVERIFY(!LiveSettings().ViewTabs());
        // Two windows are opened while the setting is off, so the strip is hidden by the setting
        // and not for lack of windows.
        frame->NewFileComparison();
        frame->NewFolderComparison();
        Update(*run);
        QVERIFY(frame->TabBar()->isHidden());
        QCOMPARE(run.get()->application->CommandSet()->Action(ID_VIEW_TABS)->isChecked(), false);
        // Turning the setting on again has to bring back the strip for windows that were opened
        // while it was off.
        QVERIFY(Execute(*run, ID_VIEW_TABS));
        Update(*run);
        QVERIFY(!frame->TabBar()->isHidden());
        QVERIFY(run->application->CommandSet()->Action(ID_VIEW_TABS)->isChecked());
    }

    void barsFollowTheirToggles()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = Frame(*run);
        // The bar and its setting are checked straight after the command, without Update; only the
        // check marks further down need one.
        QVERIFY(Execute(*run, ID_VIEW_TOOLBAR));
        QVERIFY(frame->ToolBar()->isHidden());
        QVERIFY(!LiveSettings().ViewToolBar());
        QVERIFY(Execute(*run, ID_VIEW_STATUS_BAR));
        QVERIFY(frame->statusBar()->isHidden());
        QVERIFY(!LiveSettings().ViewStatusBar());
        // The starting value is read, not assumed, so the check holds whichever way the summary is
        // set at the start.
        const bool summary = LiveSettings().ViewSummary();
        QVERIFY(Execute(*run, ID_VIEW_SUMMARY));
        QCOMPARE(LiveSettings().ViewSummary(), !summary);
        Update(*run);
        for (const int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR})
            QVERIFY(!run->application->CommandSet()->Action(id)->isChecked());
        QVERIFY(Execute(*run, ID_VIEW_TOOLBAR));
        QVERIFY(!frame->ToolBar()->isHidden());
        // No context menu could hide a bar behind the setting's back.
        QVERIFY(frame->createPopupMenu() == nullptr);
    }

    void menusAndCaptionFollowTheActiveWindow()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = Frame(*run);
        QCOMPARE(frame->ShownMenu(), MainFrame::FrameMenu);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Lorrimax"));
        // The windows must open unmaximized here, because the main window's own title includes the
        // active window's title only while that window is not maximized.
        LiveSettings().SetMaximizeChildren(false);
        ChildFrame *file = frame->OpenFileComparison(u"/l/a.txt", u"/r/b.txt");
        ChildFrame *folder = frame->OpenFolderComparison(u"/l", u"/r");
        Update(*run);
        QCOMPARE(frame->ShownMenu(), MainFrame::FolderMenu);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Lorrimax - l - r"));
        // Here the active window changes with none opened or closed, and the menu and the caption
        // have to follow that as well.
        frame->Area()->setActiveSubWindow(file->SubWindow());
        Update(*run);
        QCOMPARE(frame->ShownMenu(), MainFrame::FileMenu);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Lorrimax - a.txt - b.txt"));
        // A maximized window's title is shown by the sub-window itself.
        file->SubWindow()->showMaximized();
        Update(*run);
        QVERIFY(!frame->windowTitle().contains(QLatin1String("Lorrimax - a.txt")));
        delete file->SubWindow();
        delete folder->SubWindow();
        // With the last window gone, the menu and the caption must return to what they were at the
        // start, not keep those of the closed window.
        Update(*run);
        QCOMPARE(frame->ShownMenu(), MainFrame::FrameMenu);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Lorrimax"));
    }

    // MaximizeChildren follows the user's last maximize, minimize or
    // restore, and every new window opens in that state.
    void newWindowsOpenInTheLastState()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = Frame(*run);
        LiveSettings().SetMaximizeChildren(true);
        ChildFrame *first = frame->NewFileComparison();
        QVERIFY(first->SubWindow()->isMaximized());
        QCOMPARE(first->minimumSize(), QSize(316, 150));
        // Restoring the window writes the setting at once, and the next new window shows that the
        // setting is what decides its state.
        first->SubWindow()->showNormal();
        QVERIFY(!LiveSettings().MaximizeChildren());
        ChildFrame *second = frame->NewFileComparison();
        QVERIFY(!second->SubWindow()->isMaximized());
        second->SubWindow()->showMaximized();
        QVERIFY(LiveSettings().MaximizeChildren());
        QVERIFY(frame->NewFolderComparison()->SubWindow()->isMaximized());

        // Arranging takes windows out of the maximized state, so it has to clear the setting too;
        // otherwise the next new window would open maximized over the arranged ones.
        QVERIFY(Execute(*run, ID_WINDOW_CASCADE));
        QVERIFY(!LiveSettings().MaximizeChildren());
        QVERIFY(!frame->NewFileComparison()->SubWindow()->isMaximized());

        // A double click on a tab maximizes, another restores.
        Update(*run);
        // The active window was opened unmaximized just above, so the first double click has to
        // maximize it and the second to restore it.
        MdiTabBar *tabs = frame->TabBar();
        const QPoint centre = tabs->tabRect(tabs->currentIndex()).center();
        QTest::mouseDClick(tabs, Qt::LeftButton, {}, centre);
        QVERIFY(frame->ActiveChild()->SubWindow()->isMaximized());
        QVERIFY(LiveSettings().MaximizeChildren());
        QTest::mouseDClick(tabs, Qt::LeftButton, {}, centre);
        QVERIFY(!frame->ActiveChild()->SubWindow()->isMaximized());
        QVERIFY(!LiveSettings().MaximizeChildren());

        // Only the setting is turned on; the active window is already in its normal state. The
        // checks below thus show that tiling writes the setting itself, even when that window has
        // nothing to restore.
        LiveSettings().SetMaximizeChildren(true);
        QVERIFY(Execute(*run, ID_WINDOW_TILE_VERT));
        QVERIFY(!LiveSettings().MaximizeChildren());
        QVERIFY(!frame->ActiveChild()->SubWindow()->isMaximized());
    }

    void dropRule_data()
    {
        // The first letter of an item tells what dropRule creates for it: "f" a file, "d" a
        // folder, "l" a link to the folder with the same number. "gone" is never created.
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("opened"); // 0 none, 101 file, 103 folder
        QTest::newRow("one file") << QStringList{"f1"} << 0;
        QTest::newRow("two files") << QStringList{"f1", "f2"} << MainFrame::FileMenu;
        QTest::newRow("two folders") << QStringList{"d1", "d2"} << MainFrame::FolderMenu;
        QTest::newRow("two links to folders") << QStringList{"l1", "l2"} << MainFrame::FolderMenu;
        QTest::newRow("file and folder") << QStringList{"f1", "d1"} << 0;
        QTest::newRow("three files") << QStringList{"f1", "f2", "f3"} << 0;
        QTest::newRow("a missing item") << QStringList{"f1", "gone"} << 0;
    }
    void dropRule()
    {
        QFETCH(QStringList, items);
        QFETCH(int, opened);
        auto run = Start();
        QVERIFY(run);
        const ScratchProfile &scratch = run->profile;
        // The files stay empty, since the rule looks at what the items are and not at their
        // content.
        for (const char *name : {"f1", "f2", "f3"}) {
            QFile file(scratch.Path(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir().mkpath(scratch.Path("d1")) && QDir().mkpath(scratch.Path("d2")));
        // QFile::link takes the target first, so l1 points to d1.
        QVERIFY(QFile::link(scratch.Path("d1"), scratch.Path("l1")));
        QVERIFY(QFile::link(scratch.Path("d2"), scratch.Path("l2")));
        QList<QUrl> urls;
        for (const QString &item : items)
            urls.append(QUrl::fromLocalFile(scratch.Path(item)));

        // Dropped on the main window as the desktop drops them.
        MainFrame *frame = Frame(*run);
        // The events keep only a pointer to this data, so it has to outlive both of them.
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &enter);
        // The drag is accepted in every row, even in those that open nothing, such as "one file"
        // or "a missing item"; the rule takes effect at the drop.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &drop);
        const QList<QMdiSubWindow *> windows = frame->Area()->subWindowList();
        // The expected menu id doubles as a flag: 0 means that no window may open, any other value
        // exactly one.
        QCOMPARE(int(windows.size()), opened ? 1 : 0);
        if (!opened)
            return;
        auto *child = qobject_cast<ChildFrame *>(windows[0]->widget());
        QCOMPARE(child->MenuId(), opened);
        // Links are resolved; the first item is the left side.
        const QString left = items[0].startsWith('l') ? "d" + items[0].mid(1) : items[0];
        // "l2" becomes "d" and "2", so the row with two links expects the title "d1 - d2".
        const QString right = items[1].startsWith('l') ? "d" + items[1].mid(1) : items[1];
        QCOMPARE(child->Title(), left + " - " + right);
    }

    // Dropped names keep their bytes: a desktop sends a name that is not
    // UTF-8 percent-encoded.
    void dropOfNamesThatAreNotUtf8()
    {
        auto run = Start();
        QVERIFY(run);
        const QByteArray folder = QFile::encodeName(run->profile.Path(QString()));
        // The bytes FF and FE occur in no valid UTF-8 text, so these names have no exact form as a
        // QString.
        for (const char *name : {"/\xff-a", "/\xfe-b"}) {
            // The files are made with the system call, which takes the bytes as they are; going
            // through a QString could change the names.
            const int fd = ::open((folder + name).constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        // The folder is percent-encoded with its slashes kept, and fromEncoded keeps %FF and %FE
        // as they stand because they do not decode to text.
        const QList<QUrl> urls = {
            QUrl::fromEncoded("file://" + folder.toPercentEncoding("/") + "/%FF-a"),
            QUrl::fromEncoded("file://" + folder.toPercentEncoding("/") + "/%FE-b")};
        Frame(*run)->OpenDropped(urls);
        ChildFrame *child = Frame(*run)->ActiveChild();
        // A window here shows that the bytes arrived intact: with altered names the files would
        // not be found, and a drop with a missing item opens nothing.
        QVERIFY(child);
        // The title is for display only, so each byte that cannot be decoded appears as the
        // replacement character U+FFFD.
        QCOMPARE(child->Title(), QStringLiteral("\uFFFD-a - \uFFFD-b"));
    }

    void statusPaneShowsTheDifferenceCount()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = Frame(*run);
        QLabel *pane = frame->DifferencePane();
        QVERIFY(pane->isHidden());
        ChildFrame *child = frame->NewFileComparison();
        Update(*run);
        QVERIFY(pane->isHidden()); // no comparison yet
        // The count is of runs of rows of one kind, not of rows: two LeftOnly rows in succession
        // are 1 difference, while Different followed by RightOnly are 2. Same rows count for
        // nothing. The middle case also covers the singular "1 difference".
        const struct
        {
            std::initializer_list<RowKind> rows;
            const char *text;
        } cases[] = {
            {{RowKind::Same}, "0 differences"},
            {{RowKind::Same, RowKind::LeftOnly, RowKind::LeftOnly}, "1 difference"},
            {{RowKind::Different, RowKind::RightOnly, RowKind::Same}, "2 differences"},
        };
        for (const auto &c : cases) {
            // The result is delivered by hand with the token of the start just made, so no files
            // are compared. One window serves all the cases, which also shows that a new result
            // replaces the count of the one before.
            const StartToken token = child->Session().Begin();
            child->ComparisonDone(token, std::make_unique<TestJob>(c.rows), ResultCode::Done);
            // A comparison shows its result at the earliest 200 ms after its start.
            QTRY_COMPARE(child->Session().State(), ComparisonState::Compared);
            Update(*run);
            QVERIFY(!pane->isHidden());
            QCOMPARE(pane->text(), QString::fromLatin1(c.text));
        }
        delete child->SubWindow();
        Update(*run);
        QVERIFY(pane->isHidden());
    }

    void closeAsksEveryWindowOnceFromTheTop()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = Frame(*run);
        LiveSettings().SetAskConfirmation(true);
        // The windows are added from bottom to top, so the one added last is in front and is asked
        // first.
        auto *bottom = new AskedFrame;
        auto *middle = new AskedFrame;
        auto *top = new AskedFrame;
        for (AskedFrame *f : {bottom, middle, top})
            frame->AddChild(f);
        middle->answer = false;
        // A refused close must leave everything as it was: the main window is still visible and
        // all three windows are open, including the top one, which had agreed.
        QVERIFY(!frame->close());
        QCOMPARE(top->asked, 1);
        QCOMPARE(middle->asked, 1);
        QCOMPARE(bottom->asked, 0); // the first "no" stops the close
        QVERIFY(frame->isVisible());
        QCOMPARE(int(frame->Area()->subWindowList().size()), 3);

        // With confirmation off the close goes through although the middle window would still
        // refuse. The sum stays at 2, the one question each to top and middle from the first
        // attempt.
        LiveSettings().SetAskConfirmation(false);
        QVERIFY(frame->close());
        QCOMPARE(top->asked + middle->asked + bottom->asked, 2); // not asked again
        QVERIFY(!frame->isVisible());
        WindowPlacement saved;
        // A close that succeeds also stores the main window's placement. The check is only that
        // the stored text can be parsed, not which position it holds.
        QVERIFY(ParsePlacement(
            ToQString(rare::Profile().ReadString(u"Settings", u"MainFrame", rare::String())),
            saved));
    }

    void closeWithConfirmationAsksEachOnce()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = Frame(*run);
        LiveSettings().SetAskConfirmation(true);
        auto *a = new AskedFrame;
        auto *b = new AskedFrame;
        frame->AddChild(a);
        frame->AddChild(b);
        // Both windows agree, so the close runs to its end. Asking once for the main window and
        // again as each window closes would make the counts 2.
        QVERIFY(frame->close());
        QCOMPARE(a->asked, 1);
        QCOMPARE(b->asked, 1);
    }

    void closingOneWindowAsksIt()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = Frame(*run);
        auto *child = new AskedFrame;
        frame->AddChild(child);
        child->answer = false;
        // The refusal is reported by close() and the window survives it, so the same window can be
        // asked again below.
        QVERIFY(!child->SubWindow()->close());
        QCOMPARE(child->asked, 1);
        child->answer = true;
        // The menu command has to ask just as the direct close did, which takes the count from 1
        // to 2.
        QVERIFY(Execute(*run, ID_WINDOW_CLOSE));
        QCOMPARE(child->asked, 2);
        // The window may leave the list only when the event loop runs again, so the check waits
        // for it.
        QTRY_VERIFY(frame->Area()->subWindowList().isEmpty());
    }

    void aTerminationSignalClosesTheWindow()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = Frame(*run);
        auto *child = new AskedFrame;
        frame->AddChild(child);
        LiveSettings().SetAskConfirmation(true);
        child->answer = false;
        // The signal leads to a close from the event loop, not to the end of the process, so the
        // question is waited for rather than expected at once.
        std::raise(SIGTERM);
        QTRY_COMPARE(child->asked, 1);
        QVERIFY(frame->isVisible()); // the unsaved window kept it open
        child->answer = true;
        // A second, different signal shows that SIGHUP is handled like SIGTERM and that an earlier
        // refusal does not keep a later signal from closing the window.
        std::raise(SIGHUP);
        QTRY_VERIFY(!frame->isVisible());
    }
};

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
