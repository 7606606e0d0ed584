// The bundle's menus, toolbar and accelerators: they parse, every id they
// name has its text, and every key of the key table runs exactly one
// command.
#include "UiTestSupport.h"

#include "rare/Resources.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/ChildFrame.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/CommandResources.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/MainFrame.h"

#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <map>
#include <set>

using namespace lmx;

namespace {

// A focused widget inside the active window that owns every command and
// counts what runs: the first target of the chain.
class EveryCommand : public QWidget, public CommandTarget
{
public:
    explicit EveryCommand(QWidget *parent)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    // Answering true for any id claims the command, and enabling it matters as much: the shortcut
    // of a disabled action does not trigger it.
    bool Update(int, CommandState &state) override
    {
        state.enabled = true;
        return true;
    }
    // Keeps the ids in order and with repeats, so a command that runs twice shows as two entries.
    void Handle(int id) override { handled.push_back(id); }
    std::vector<int> handled;
};

// Walks an item and everything nested in it. An item with neither number adds nothing, and the
// sets fold repeats, so a command found in several menus is checked once.
void CollectIds(const MenuItem &item, std::set<int> &commands, std::set<int> &captions)
{
    if (item.command)
        commands.insert(item.command);
    if (item.popupTitle)
        captions.insert(item.popupTitle);
    for (const MenuItem &child : item.items)
        CollectIds(child, commands, captions);
}

// The access keys of a popup's items that another item of the same popup
// uses too (such a key only moves between them); the same for the popups
// inside it.
void RepeatedAccessKeys(const MenuItem &popup, QStringList &repeated)
{
    // Maps each access key to the first caption that uses it. The map is new for each call, so a
    // letter used in a popup and again inside a nested popup is no repeat.
    std::map<int, QString> taken;
    for (const MenuItem &item : popup.items) {
        if (item.IsSeparator())
            continue;
        // A popup takes its title from its own string; a command takes the caption part of its
        // texts.
        const QString caption = item.popupTitle ? ToQString(rare::LoadResString(item.popupTitle))
                                                : CommandTextsOf(item.command).caption;
        // The letter after the ampersand becomes Alt plus that letter, so a caption with "&F"
        // gives Alt+F. A caption without one gives an empty sequence and is skipped below.
        const QKeySequence key = QKeySequence::mnemonic(caption);
        // emplace leaves the map alone when the key is already there, so taken still holds the
        // first caption and the report reads "first / second".
        if (!key.isEmpty() && !taken.emplace(key[0].toCombined(), caption).second)
            repeated << taken[key[0].toCombined()] + QLatin1String(" / ") + caption;
        if (item.popupTitle)
            RepeatedAccessKeys(item, repeated);
    }
}

} // namespace

class CommandResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    // Gathers the ids that the menus, the toolbar and the accelerators name, then looks up the
    // texts of each. Command ids and popup titles are kept apart because a command needs a
    // caption, a prompt and a tool tip, while a title needs just its string.
    void bundleResourcesNameOnlyTexts()
    {
        // Declared before the start-up object that is built from its folders, so it is also
        // destroyed after it.
        ScratchProfile profile;
        StartUp startUp(profile.Folders());
        QVERIFY(startUp.LoadBundle());
        CommandResources resources;
        QString error;
        QVERIFY2(LoadCommandResources(resources, error), qPrintable(error));
        std::set<int> commands, captions;
        // The numbers of the menu bars. 104 is not among them: it is the number of the accelerator
        // table looked up below.
        for (const int menu : {100, 101, 102, 103, 105}) {
            QVERIFY2(resources.Menu(menu), qPrintable(QString::number(menu)));
            for (const MenuItem &popup : resources.Menu(menu)->popups)
                CollectIds(popup, commands, captions);
        }
        QVERIFY(resources.Toolbar(100));
        // A zero in the button list is no command and has no texts to check.
        for (const int button : resources.Toolbar(100)->buttons) {
            if (button)
                commands.insert(button);
        }
        QVERIFY(resources.Accelerators(104));
        for (const Accelerator &entry : resources.Accelerators(104)->entries)
            commands.insert(entry.command);
        for (const int id : commands) {
            // The three parts share one string resource. The last loop of this test wants exactly
            // two line feeds in it, which makes three parts.
            const CommandTexts texts = CommandTextsOf(id);
            QVERIFY2(rare::HasResString(id), qPrintable(QString::number(id)));
            QVERIFY2(!texts.caption.isEmpty() && !texts.prompt.isEmpty() &&
                         !texts.toolTip.isEmpty(),
                     qPrintable(QString::number(id)));
        }
        for (const int id : captions)
            QVERIFY2(rare::HasResString(id), qPrintable(QString::number(id)));
        // Every command has its three texts, named in the menus or not yet.
        for (const int id : AllCommandIds)
            QVERIFY2(ToQString(rare::LoadResString(id)).count(QLatin1Char('\n')) == 2,
                     qPrintable(QString::number(id)));
    }

    void parseErrorsNameTheLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no end") << "menu 100\n popup 2400\n  32771\n end\n"
                                << "t.txt line 1: the block that starts here has no \"end\"";
        QTest::newRow("not a command") << "toolbar 100\n 12345\nend\n"
                                       << "t.txt line 2: 12345 is not a command id";
        QTest::newRow("a command on the bar") << "menu 100\n 32771\nend\n"
                                              << "t.txt line 2: a menu bar holds popups only";
        QTest::newRow("unknown key") << "accelerators 104\n Ctrl+Nope 32771\nend\n"
                                     << "t.txt line 2: 'Ctrl+Nope' is not a key";
        QTest::newRow("unknown block") << "# comment\n\nwindow 7\n"
                                       << "t.txt line 3: unknown block 'window'";
    }
    void parseErrorsNameTheLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        CommandResources resources;
        QString got;
        // The parser is handed the text itself; "t.txt" is the name it puts in front of its
        // messages.
        QVERIFY(!ParseCommandResources(text, QStringLiteral("t.txt"), resources, got));
        QCOMPARE(got, error);
    }

    void parsesNestedPopupsAndComments()
    {
        CommandResources resources;
        QString error;
        // Covers a comment after a block's number, a separator written as "-" and a popup inside a
        // popup. Each "end" closes the innermost open block.
        QVERIFY(ParseCommandResources(QStringLiteral("menu 7 # bar\n"
                                                     "  popup 1\n    32771\n    -\n"
                                                     "    popup 2\n      57665\n    end\n"
                                                     "  end\nend\n"),
                                      QStringLiteral("t.txt"), resources, error));
        const MenuItem &file = resources.Menu(7)->popups.at(0);
        // The three items are the command, the separator and the nested popup, which counts as one
        // item whatever it holds.
        QCOMPARE(file.items.size(), std::size_t(3));
        QCOMPARE(file.items[0].command, 32771);
        QVERIFY(file.items[1].IsSeparator());
        QCOMPARE(file.items[2].items.at(0).command, 57665);
    }

    // With a window active and the focus in it, each key of the key table
    // runs its command once: a key bound twice would run nothing.
    void everyKeyRunsExactlyOneCommand_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("command");
        // Written out by hand and not read from the bundle, so a changed accelerator has to be
        // changed here too. Redo and closing a window have two keys each and therefore two rows.
        const struct
        {
            const char *keys;
            int command;
        } table[] = {
            {"Ctrl+N", ID_NEW_FILE_COMPARISON},
            {"Ctrl+Shift+N", ID_NEW_FOLDER_COMPARISON},
            {"F5", ID_COMPARE},
            {"Alt+Up", ID_PREVIOUS_DIFFERENCE},
            {"Alt+Down", ID_NEXT_DIFFERENCE},
            {"Alt+Left", ID_COPY_LINE_LEFT},
            {"Alt+Right", ID_COPY_LINE_RIGHT},
            {"Alt+Shift+Left", ID_COPY_BLOCK_LEFT},
            {"Alt+Shift+Right", ID_COPY_BLOCK_RIGHT},
            {"Alt+Del", ID_DELETE_LINE},
            {"Alt+Shift+Del", ID_DELETE_BLOCK},
            {"Alt+Ins", ID_INSERT_EMPTY_LINE},
            {"Ctrl+Z", ID_EDIT_UNDO},
            {"Ctrl+Y", ID_EDIT_REDO},
            {"Ctrl+Shift+Z", ID_EDIT_REDO},
            {"Ctrl+S", ID_FILE_SAVE},
            {"Ctrl+Shift+S", ID_FILE_SAVE_AS},
            {"Ctrl+F", ID_FIND},
            {"F3", ID_FIND_NEXT},
            {"Shift+F3", ID_FIND_PREVIOUS},
            {"Ctrl+C", ID_CLIPBOARD_LINE},
            {"Ctrl+Shift+C", ID_CLIPBOARD_BLOCK},
            {"Ctrl+P", ID_FILE_PRINT},
            {"Ctrl+Q", ID_APP_EXIT},
            {"F1", ID_HELP_CONTENTS},
            {"Ctrl+W", ID_WINDOW_CLOSE},
            {"Ctrl+F4", ID_WINDOW_CLOSE},
        };
        // The key's own text is the row name, so a failure tells which key it was.
        for (const auto &row : table)
            QTest::newRow(row.keys) << QKeySequence(QString::fromLatin1(row.keys)) << row.command;
    }
    // Starts a fresh application for each row, puts the counting widget in front of the real
    // command targets and presses the key.
    void everyKeyRunsExactlyOneCommand()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(int, command);
        StartedApplication run;
        QVERIFY(run.started);
        MainFrame *frame = run.application->Frame();
        // Shortcuts are matched against the active window, so a key pressed earlier could be lost.
        QVERIFY(QTest::qWaitForWindowActive(frame));
        ChildFrame *child = frame->ActiveChild();
        QVERIFY(child);
        // Its parent is the active child window, which puts it inside the window and also deletes
        // it.
        auto *target = new EveryCommand(child);
        target->show();
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        // Asks the targets again now that the new widget has the focus. Without this, commands
        // that were disabled before would still be so when the key arrives.
        run.application->CommandSet()->UpdateNow();
        QTest::keySequence(frame, keys);
        // Comparing the whole list catches a key that runs nothing, the wrong command, or the
        // right one twice.
        QCOMPARE(target->handled, std::vector<int>{command});
    }

    void noPopupRepeatsAnAccessKey()
    {
        ScratchProfile profile;
        StartUp startUp(profile.Folders());
        QVERIFY(startUp.LoadBundle());
        CommandResources resources;
        QString error;
        QVERIFY2(LoadCommandResources(resources, error), qPrintable(error));
        for (const int menu : {100, 101, 102, 103, 105}) {
            MenuItem bar; // the menu bar as one popup of popups
            // Gives the bar's popups the shape that RepeatedAccessKeys expects, so one call checks
            // the titles on the bar against each other and then goes down into each popup.
            bar.items = resources.Menu(menu)->popups;
            QStringList repeated;
            RepeatedAccessKeys(bar, repeated);
            QVERIFY2(repeated.isEmpty(), qPrintable(QString::number(menu) + QLatin1String(": ") +
                                                    repeated.join(QLatin1String(", "))));
        }
    }

    void noCaptionIsMissing()
    {
        StartedApplication run;
        QVERIFY(run.started);
        for (const QAction *action : run.application->CommandSet()->Actions()) {
            QVERIFY2(action->text() != QLatin1String("???"), qPrintable(action->data().toString()));
            QVERIFY(!action->text().isEmpty());
        }
        // The popup titles on the bar are actions of the menus themselves, so they are checked
        // apart from the command actions.
        for (const QAction *menu : run.application->Frame()->menuBar()->actions())
            QVERIFY(menu->text() != QLatin1String("???"));
    }
};

QTEST_MAIN(CommandResourcesTest)
#include "CommandResourcesTest.moc"
