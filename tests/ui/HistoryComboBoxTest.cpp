// The history box on its own: completion while typing, the keys that never
// complete, Enter, refills after the history changes, drops of files,
// folders and links, the plain tool tip, the hint, the stored text and the
// drop-down's width.
#include "gui/HistoryComboBox.h"
#include "rare/MemoryRegistry.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

#include <memory>

using namespace lmx;

namespace {

// A history of `entries`, newest first.
std::unique_ptr<HistoryList> MakeHistory(const QStringList &entries, bool caseSensitive = false)
{
    // The caller owns the list and the boxes get a bare pointer. Tests declare the history before
    // the box, so that the box is destroyed first.
    auto history = std::make_unique<HistoryList>();
    history->SetCaseSensitive(caseSensitive);
    history->SetMaximum(40);
    // Add puts its entry at the front, so the names go in from last to first and `entries` ends up
    // in the order given.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        history->Add(FromQString(*it));
    return history;
}

// The rows as the box shows them, top first, which is how a refill is compared with the history.
QStringList Items(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    return items;
}

// Answers whether the drop was accepted.
bool Drop(QWidget &target, const QList<QUrl> &urls)
{
    // The events keep only a pointer to this data, so it has to outlive both of them.
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(5, 5);
    // A drop follows an enter in a real drag, so the target gets both in that order.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

} // namespace

// Each test builds its own boxes and histories, so the order of the slots does not matter. The
// profile store in storedText is the one global setting, and that test takes it back at its end.
class HistoryComboBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void completion_data()
    {
        // "text" is the whole content after typing and "selected" the completed tail, which the
        // next key typed replaces.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        const QStringList projects{"/Projects/a.txt", "/P"};
        // Both entries start with "/P". The shorter one wins although it is older, and as it
        // equals the typed text there is no tail.
        QTest::newRow("shortest entry") << projects << "/P"
                                        << "/P"
                                        << "";
        QTest::newRow("longer typed text") << projects << "/Pr"
                                           << "/Projects/a.txt"
                                           << "ojects/a.txt";
        // The entry's spelling replaces what was typed: "/home/u" becomes "/home/U" with
        // "ser/a.txt" selected behind it.
        QTest::newRow("ignoring case") << QStringList{"/home/User/a.txt"} << "/home/u"
                                       << "/home/User/a.txt"
                                       << "ser/a.txt";
        // "/a/bb" and "/a/b1" both have five characters, against six for "/a/bbb". Between those
        // two the one nearer the front is taken.
        QTest::newRow("newest of equal length") << QStringList{"/a/bbb", "/a/bb", "/a/b1"} << "/a/b"
                                                << "/a/bb"
                                                << "b";
        QTest::newRow("no entry starts so") << projects << "/Q"
                                            << "/Q"
                                            << "";
        // A point never completes; the next letter does again.
        QTest::newRow("point") << QStringList{"/a.txt"} << "/a."
                               << "/a."
                               << "";
        // The keys arrive one by one: after "/a" the tail ".txt" is selected, the point replaces
        // it and leaves "/a.", and the "t" brings back "xt" as the tail.
        QTest::newRow("after the point") << QStringList{"/a.txt"} << "/a.t"
                                         << "/a.txt"
                                         << "xt";
    }
    void completion()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, typed);
        const auto history = MakeHistory(entries);
        HistoryComboBox box;
        box.BindHistory(history.get());
        QTest::keyClicks(&box, typed);
        // QTEST compares with the column of that name in the current row, so these two need no
        // QFETCH.
        QTEST(box.Text(), "text");
        QTEST(box.lineEdit()->selectedText(), "selected");
    }

    void backspaceTypingInsideAndEmptyNeverComplete()
    {
        const auto history = MakeHistory({"/Projects/a.txt", "/x/long"});
        HistoryComboBox box;
        box.BindHistory(history.get());
        QTest::keyClicks(&box, "/Pr");
        QCOMPARE(box.Text(), QStringLiteral("/Projects/a.txt"));
        // The text is "/Pr" with "ojects/a.txt" selected, and Backspace removes just the
        // selection. If it completed, the same tail would return at once and could not be deleted.
        QTest::keyClick(&box, Qt::Key_Backspace); // takes the completed tail
        QCOMPARE(box.Text(), QStringLiteral("/Pr"));
        QVERIFY(!box.lineEdit()->hasSelectedText());

        // The slash typed at position 0 makes "/x/", the start of "/x/long". It stays as it is
        // because the cursor is not at the end of the text.
        box.SetText(QStringLiteral("x/"));
        box.lineEdit()->setCursorPosition(0);
        QTest::keyClick(&box, Qt::Key_Slash);
        QCOMPARE(box.Text(), QStringLiteral("/x/"));

        // Every entry starts with the empty text, so completing here would make it impossible to
        // clear the box.
        box.lineEdit()->selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(box.Text(), QString());
    }

    void withoutHistoryNothingCompletes()
    {
        // With no history bound the box has to work as a plain edit field.
        HistoryComboBox box;
        QTest::keyClicks(&box, "/P");
        QCOMPARE(box.Text(), QStringLiteral("/P"));
    }

    void enterWhileTheListIsClosed()
    {
        HistoryComboBox box;
        QSignalSpy enter(&box, &HistoryComboBox::EnterPressed);
        QSignalSpy changed(&box, &HistoryComboBox::TextChanged);
        QTest::keyClicks(&box, "ab");
        QCOMPARE(changed.count(), 2); // every keystroke tells
        // The main key and the one on the keypad have different key codes, and both must emit the
        // signal.
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Enter);
        QCOMPARE(enter.count(), 2);
        // An editable QComboBox by default adds its text to the list on Enter, which would put
        // entries in the box that the history does not have.
        QCOMPARE(box.count(), 0); // Enter never inserts the text
    }

    void historyChangesRefillEveryBoundBox()
    {
        const auto history = MakeHistory({"/1", "/2", "/3", "/4", "/5"});
        HistoryComboBox first;
        HistoryComboBox second;
        first.BindHistory(history.get());
        second.BindHistory(history.get());
        first.SetText(QStringLiteral("typed"));
        // Two characters from index 1 of "typed" are "yp". Refilling a combo box can overwrite its
        // edit text, so both text and selection are checked after the two refills.
        first.lineEdit()->setSelection(1, 2);
        // "/3" is already in the list, so it moves to the front and the count stays at five.
        history->Add(u"/3");
        QCOMPARE(Items(second), (QStringList{"/3", "/1", "/2", "/4", "/5"}));
        // A lower maximum drops the oldest entries at once, here "/4" and "/5", and tells the
        // bound boxes too.
        history->SetMaximum(3);
        QCOMPARE(Items(first), (QStringList{"/3", "/1", "/2"}));
        QCOMPARE(Items(second), (QStringList{"/3", "/1", "/2"}));
        QCOMPARE(first.Text(), QStringLiteral("typed"));
        QCOMPARE(first.lineEdit()->selectedText(), QStringLiteral("yp"));

        // Commit adds the first box's text to the shared history, which is how it reaches the
        // second box's list. ShowNewest then copies the front entry into the second box's text.
        first.Commit();
        QCOMPARE(Items(second).front(), QStringLiteral("typed"));
        second.ShowNewest();
        QCOMPARE(second.Text(), QStringLiteral("typed"));
    }

    void boxGoneUnbinds()
    {
        const auto history = MakeHistory({"/1"});
        {
            // The inner scope ends the box's life while the history lives on, the reverse of the
            // order in the other tests.
            HistoryComboBox box;
            box.BindHistory(history.get());
        }
        history->Add(u"/2"); // would reach a destroyed box
        QCOMPARE(history->Count(), 2);
    }

    void drops_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("dropped"); // relative to the scratch folder
        QTest::addColumn<QString>("text");    // relative; empty: not taken
        // The modes are flags held in an int column. 0 stands for a box that takes no drops.
        const int files = HistoryComboBox::AcceptsFiles;
        const int folders = HistoryComboBox::AcceptsFolders;
        QTest::newRow("file on a file box") << files << "a.txt"
                                            << "a.txt";
        QTest::newRow("folder on a file box") << files << "sub"
                                              << "";
        QTest::newRow("missing file") << files << "gone.txt"
                                      << "";
        // A link is judged by its target, and the target's path goes into the text rather than the
        // link's own.
        QTest::newRow("link to a file") << files << "link.txt"
                                        << "a.txt";
        QTest::newRow("link to a folder on a file box") << files << "sublink"
                                                        << "";
        QTest::newRow("folder on a folder box") << folders << "sub"
                                                << "sub";
        QTest::newRow("file on a folder box") << folders << "a.txt"
                                              << "";
        QTest::newRow("link to a folder") << folders << "sublink"
                                          << "sub";
        QTest::newRow("no drops") << 0 << "a.txt"
                                  << "";
    }
    void drops()
    {
        QFETCH(int, mode);
        QFETCH(QString, dropped);
        QFETCH(QString, text);
        QTemporaryDir dir;
        // The temporary folder may itself be reached through a link. The box stores resolved
        // paths, so the expected ones must start from the resolved root.
        const QString root = QDir(dir.path()).canonicalPath();
        QFile file(root + QStringLiteral("/a.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QDir(root).mkdir(QStringLiteral("sub")));
        QVERIFY(QFile::link(root + QStringLiteral("/a.txt"), root + QStringLiteral("/link.txt")));
        QVERIFY(QFile::link(root + QStringLiteral("/sub"), root + QStringLiteral("/sublink")));

        HistoryComboBox box;
        box.SetDropMode(mode);
        // A known text tells the two outcomes apart: a refused name leaves it alone, a taken one
        // replaces it entirely.
        box.SetText(QStringLiteral("before"));
        QSignalSpy taken(&box, &HistoryComboBox::PathDropped);
        // A box that takes drops completes every drop of names.
        QCOMPARE(Drop(*box.lineEdit(), {QUrl::fromLocalFile(root + QLatin1Char('/') + dropped)}),
                 mode != 0);
        if (text.isEmpty()) {
            // Qt's own line edit would have put "file:///..." into the text.
            QCOMPARE(box.Text(), QStringLiteral("before"));
            // PathDropped goes out only for a name that was taken, even where the drop event
            // itself was accepted.
            QCOMPARE(taken.count(), 0);
        } else {
            QCOMPARE(box.Text(), root + QLatin1Char('/') + text);
            // The cursor ends up behind the last character, as if the path had been typed.
            QCOMPARE(box.lineEdit()->cursorPosition(), box.Text().size());
            QCOMPARE(taken.count(), 1);
        }
    }

    void onlyTheFirstDroppedNameCounts()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("a.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        HistoryComboBox box;
        box.SetDropMode(HistoryComboBox::AcceptsFiles);
        // The folder comes first and a file box refuses it. The box does not search on for the
        // file behind it, so the text stays empty.
        Drop(box, {QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(file.fileName())});
        QCOMPARE(box.Text(), QString());
        Drop(box, {QUrl::fromLocalFile(file.fileName()), QUrl::fromLocalFile(dir.path())});
        QCOMPARE(box.Text(), file.fileName());
    }

    void droppedNameKeepsItsBytes()
    {
        QTemporaryDir dir;
        // The lone byte E9 is not valid UTF-8. The name is therefore kept as bytes and the file
        // made with fopen, since a QString would not carry it unchanged.
        const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xE9.txt";
        FILE *made = fopen(name.constData(), "w");
        QVERIFY(made);
        fclose(made);
        HistoryComboBox box;
        box.SetDropMode(HistoryComboBox::AcceptsFiles);
        // The byte travels as %E9 in the link, and the slashes are exempt from the encoding so
        // that the path keeps its parts.
        Drop(*box.lineEdit(),
             {QUrl(QStringLiteral("file://") + QString::fromLatin1(name.toPercentEncoding("/")))});
        const std::string text = FromQString(box.Text()).ToUtf8();
        ::unlink(name.constData()); // Qt cannot name it to remove it
        // Compared only after the file is removed, because a failing QCOMPARE leaves the function
        // at once.
        QCOMPARE(text, name.toStdString());
    }

    void toolTipIsPlainAndHintIsNoText()
    {
        HistoryComboBox box;
        // The hint is shown in an empty box but must not be read back as a path, nor appear in the
        // tool tip.
        box.SetHint(QStringLiteral("<Type here>"));
        QCOMPARE(box.Text(), QString());
        QVERIFY(box.toolTip().isEmpty());
        box.SetText(QStringLiteral("/tmp/<b>bold</b> & co"));
        // Qt shows a tool tip that looks like HTML as rich text. The escaped form makes the name's
        // own tags appear as typed.
        QVERIFY(box.toolTip().contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt; &amp; co")));
    }

    void storedText()
    {
        rare::MemoryRegistry store;
        // The store is set for the whole process and StoreText and RestoreText go through it. It
        // is declared before the boxes and so outlives them.
        rare::SetProfileStore(&store);
        HistoryComboBox box;
        box.SetName(u"LeftFile");
        box.SetText(QStringLiteral("/a/b.txt"));
        box.StoreText();
        // The key is the box's name with ".text" added, which keeps several boxes apart in one
        // section.
        QCOMPARE(ToQString(store.ReadString(SettingsSection, u"LeftFile.text", u"")),
                 QStringLiteral("/a/b.txt"));
        HistoryComboBox other;
        other.SetName(u"LeftFile");
        other.RestoreText();
        QCOMPARE(other.Text(), QStringLiteral("/a/b.txt"));
        // Nothing is stored under this name. RestoreText then empties the box instead of leaving
        // the previous text.
        other.SetName(u"RightFile");
        other.RestoreText();
        QCOMPARE(other.Text(), QString());
        rare::SetProfileStore(nullptr);
    }

    void moveKeepsTextAndSelection()
    {
        HistoryComboBox box;
        box.SetText(QStringLiteral("/home/user/a.txt"));
        // "/home/" takes indexes 0 to 5, so four characters from 6 are "user". Resizing an
        // editable combo box may disturb the selection, which MoveKeepingText has to prevent.
        box.lineEdit()->setSelection(6, 4);
        box.MoveKeepingText(QRect(10, 10, 300, 24));
        QCOMPARE(box.geometry(), QRect(10, 10, 300, 24));
        QCOMPARE(box.lineEdit()->selectedText(), QStringLiteral("user"));
    }

    void dropDownAsWideAsTheLongestEntry()
    {
        // 81 wide letters need far more than the 120 pixels of the box, so a list only as wide as
        // the box would fail.
        const QString longest = QStringLiteral("/") + QString(80, QLatin1Char('w'));
        const auto history = MakeHistory({"/a", longest});
        HistoryComboBox box;
        box.BindHistory(history.get());
        box.setGeometry(20, 20, 120, 24);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        const int wanted = box.fontMetrics().horizontalAdvance(longest);
        // The list may stop at the screen's edge. The box starts at x 20, so at most the available
        // width less 20 is demanded on a small screen.
        QVERIFY2(box.view()->width() >=
                     std::min(wanted, box.screen()->availableGeometry().width() - 20),
                 qPrintable(QString::number(box.view()->width())));
        box.hidePopup();
    }
};

QTEST_MAIN(HistoryComboBoxTest)
#include "HistoryComboBoxTest.moc"
