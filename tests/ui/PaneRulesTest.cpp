// The selection pane's plain rules, without widgets: path rules and short
// names, the title's names, the layout of the top row, the results area and
// the summary strip, the drop-down width, and where a chooser starts.
#include "gui/BoxChoosers.h"
#include "gui/HistoryComboBox.h"
#include "rare/FileSystem.h"
#include "src/platform/QtString.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/shell/PaneLayout.h"
#include "src/ui/shell/PanePaths.h"
#include "src/ui/shell/PaneTitle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lmx;

namespace {

// Checks the selection pane's rules by calling free functions with plain values and comparing what
// they return with literal results, so no widget is built. QtTest first runs initTestCase, then
// calls a slot once per row of the table filled by the slot of the same name ending in _data.
// Columns are fetched by name, so a column's name and type must agree in both slots. The one
// constant the cases share is this hint, which the path, title and chooser functions take as the
// text that counts as no path.
const QString Hint = QStringLiteral("<Type, browse or drop a file here>");

// The character passes through QLatin1Char, so it must be a Latin-1 one.
QString Repeat(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

} // namespace

class PaneRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A result of 0 means the bundle was loaded. A failure here makes QtTest leave out the
        // test functions that follow.
        QCOMPARE(LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")), 0);
    }

    // The same text goes through the file rule and the folder rule, which differ at a trailing
    // slash. The file name is what follows the last slash, and a text with an empty name is not
    // usable.
    void pathRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("fileUsable");
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<bool>("folderUsable");
        QTest::newRow("absolute file") << "/home/u/a.txt"
                                       << "a.txt" << true << "a.txt" << true;
        QTest::newRow("relative") << "docs/a.txt"
                                  << "a.txt" << true << "a.txt" << true;
        QTest::newRow("bare name") << "a.txt"
                                   << "a.txt" << true << "a.txt" << true;
        // The folder rule drops one trailing slash first: "/home/u/" becomes "/home/u", named "u".
        // The file rule finds nothing after the last slash.
        QTest::newRow("trailing slash") << "/home/u/"
                                        << "" << false << "u" << true;
        // One slash is dropped, not all: "/home/u/" remains, and its name is empty for the folder
        // rule too.
        QTest::newRow("two trailing slashes") << "/home/u//"
                                              << "" << false << "" << false;
        QTest::newRow("root") << "/"
                              << "" << false << "/" << true;
        // Dropping one slash leaves "/", the root, which the folder rule names by its slash
        // instead of giving an empty name.
        QTest::newRow("double root") << "//"
                                     << "" << false << "/" << true;
        QTest::newRow("empty") << ""
                               << "" << false << "" << false;
        // The hint has no slash, so it is its own short name. That name is not empty, so the text
        // is refused only because it equals the hint.
        QTest::newRow("the hint") << Hint << Hint << false << Hint << false;
        // No drive, share or wildcard rule on Linux: these are names.
        QTest::newRow("colon and star") << "/tmp/C:*?.txt"
                                        << "C:*?.txt" << true << "C:*?.txt" << true;
        // The C++ escape stands for a single backslash, which does not separate folders here and
        // stays in the name.
        QTest::newRow("backslash") << "/tmp/a\\b"
                                   << "a\\b" << true << "a\\b" << true;
        // 1 + 300 + 2 characters make a path of 303.
        const QString longPath = QStringLiteral("/") + Repeat('d', 300) + QStringLiteral("/f");
        QTest::newRow("longer than 260") << longPath << "f" << true << "f" << true;
    }
    void pathRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, fileName);
        QFETCH(bool, fileUsable);
        QFETCH(QString, folderName);
        QFETCH(bool, folderUsable);
        QCOMPARE(FileShortName(text), fileName);
        // The usability test gets the whole text as well as the short name, as it depends on the
        // name's rule: "/home/u/" is refused with the file name and accepted with the folder name.
        QCOMPARE(IsUsableBoxText(text, FileShortName(text), Hint), fileUsable);
        QCOMPARE(FolderShortName(text), folderName);
        QCOMPARE(IsUsableBoxText(text, FolderShortName(text), Hint), folderUsable);
    }

    // Relative text is joined to the start folder, and the dot parts are resolved: in
    // "/x/./y/../z" the "." goes and ".." cancels "y", leaving "/x/z". Empty text stays empty and
    // does not turn into the start folder.
    void boxTextPath()
    {
        // Asked for at run time, since the folder depends on where the test runs. The next
        // comparison adds "/a.txt" to it and so expects no slash at its end.
        const QString start = ToQString(rare::StartFolder());
        QCOMPARE(ToQString(BoxTextPath(QStringLiteral("a.txt"))), start + QStringLiteral("/a.txt"));
        QCOMPARE(ToQString(BoxTextPath(QStringLiteral("/x/./y/../z"))), QStringLiteral("/x/z"));
        QCOMPARE(ToQString(BoxTextPath(QString())), QString());
        const QString longPath = QStringLiteral("/") + Repeat('d', 300) + QStringLiteral("/f");
        QCOMPARE(ToQString(BoxTextPath(longPath)), longPath);
    }

    // Names of up to 23 characters are kept. Longer ones become the first 12, three dots and the
    // last 8, which is 23 again.
    void titleNames_data()
    {
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("shown");
        const QString name23 = QStringLiteral("abcdefghijklmnopqrstuvw");
        QTest::newRow("23 kept") << name23 << true << false << name23;
        QTest::newRow("24 shortened") << QStringLiteral("abcdefghijklmnopqrstuvwx") << true << false
                                      << QStringLiteral("abcdefghijkl...qrstuvwx");
        QTest::newRow("30 shortened") << QStringLiteral("0123456789abcdefghijklmnopqrst") << true
                                      << false << QStringLiteral("0123456789ab...mnopqrst");
        // The star for a modified side is added after the shortening and is not counted in it, so
        // the next row's title has 24 characters.
        QTest::newRow("modified") << QStringLiteral("a.txt") << true << true
                                  << QStringLiteral("a.txt*");
        QTest::newRow("modified long") << QStringLiteral("0123456789abcdefghijklmnopqrst") << true
                                       << true << QStringLiteral("0123456789ab...mnopqrst*");
        // The modified flag is set here too, yet the hint gets no star: an unusable name takes
        // precedence.
        QTest::newRow("unusable shows the hint") << QString() << false << true << Hint;
        // Characters are code points: a pair of surrogates is never cut.
        const QString clef = QString::fromUcs4(U"\U0001D11E");
        // This is 25 code points in 28 UTF-16 units. The first 12 code points are eleven a's and a
        // clef, the last 8 are six b's and two clefs. Counting 12 units instead would cut the
        // first clef in half.
        QTest::newRow("surrogate pairs")
            << Repeat('a', 11) + clef + Repeat('b', 11) + clef + clef << true << false
            << Repeat('a', 11) + clef + QStringLiteral("...") + Repeat('b', 6) + clef + clef;
    }
    void titleNames()
    {
        QFETCH(QString, shortName);
        QFETCH(bool, usable);
        QFETCH(bool, modified);
        QFETCH(QString, shown);
        QCOMPARE(SideTitleName(TitleSide{usable, shortName, modified}, Hint), shown);
    }

    // The names stand in the order left, middle, right, and the flag decides whether the middle
    // one appears. Qt reads "[*]" in a window title as its place for the modified mark;
    // ComposeTitle hands it on unchanged.
    void composedTitle()
    {
        const std::array<QString, 3> names{QStringLiteral("a.txt"), QStringLiteral("m.txt"),
                                           QStringLiteral("b [*].txt")};
        QCOMPARE(ComposeTitle(names, false), QStringLiteral("a.txt - b [*].txt"));
        QCOMPARE(ComposeTitle(names, true), QStringLiteral("a.txt - m.txt - b [*].txt"));
    }

    // In the first row the results are 1000 - 8 - 8 - 9 = 975 wide, the 9 being the strip's, and
    // 600 - 40 - 8 = 552 high. Around the divider at 488 the left button ends 4 pixels before it
    // (464 + 20 = 484) and the right box starts 5 after it (493). The right button ends with the
    // results, 963 + 20 = 8 + 975. A null rectangle stands for a control that is not placed.
    void layout_data()
    {
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("indicators");
        QTest::addColumn<QRect>("results");
        QTest::addColumn<QRect>("box0");
        QTest::addColumn<QRect>("button0");
        QTest::addColumn<QRect>("box1");
        QTest::addColumn<QRect>("box2");
        QTest::addColumn<QRect>("button2");
        QTest::addColumn<QRect>("indicator2");
        // A 1000 x 600 pane, boxes 24 high, buttons 20 x 20: row height 24,
        // results at y 40.  Two panes: the divider at 480 (view coordinates),
        // 488 in the pane; three: 320 and 640.
        QTest::newRow("two panes, summary")
            << true << false << false << QRect(8, 40, 975, 552) << QRect(8, 8, 448, 24)
            << QRect(464, 10, 20, 20) << QRect() << QRect(493, 8, 462, 24) << QRect(963, 10, 20, 20)
            << QRect();
        // Without the strip the right button sits 9 pixels further right.
        QTest::newRow("two panes, no summary")
            << false << false << false << QRect(8, 40, 984, 552) << QRect(8, 8, 448, 24)
            << QRect(464, 10, 20, 20) << QRect() << QRect(493, 8, 471, 24) << QRect(972, 10, 20, 20)
            << QRect();
        // An indicator is 9 wide with a gap of 8, so each box starts 17 further right and is 17
        // narrower: 8 becomes 25, and 448 becomes 431. Its top is 8 + (24 - 11) / 2 = 14 in whole
        // pixels.
        QTest::newRow("indicators")
            << true << false << true << QRect(8, 40, 975, 552) << QRect(25, 8, 431, 24)
            << QRect(464, 10, 20, 20) << QRect() << QRect(510, 8, 445, 24) << QRect(963, 10, 20, 20)
            << QRect(493, 14, 9, 11);
        // The dividers lie at 328 and 648 in the pane, so the boxes after them start at 333 and
        // 653, the same 5 pixels on as with two panes.
        QTest::newRow("three panes")
            << true << true << false << QRect(8, 40, 975, 552) << QRect(8, 8, 288, 24)
            << QRect(304, 10, 20, 20) << QRect(333, 8, 283, 24) << QRect(653, 8, 302, 24)
            << QRect(963, 10, 20, 20) << QRect();
    }
    void layout()
    {
        QFETCH(bool, summary);
        QFETCH(bool, merge);
        QFETCH(bool, indicators);
        PaneMeasures measures;
        measures.client = QSize(1000, 600);
        measures.boxHeight = 24;
        measures.button = QSize(20, 20);
        measures.viewSummary = summary;
        QTEST(ResultsArea(measures), "results");
        TopRowInput input;
        // With two panes both dividers hold the same position.
        input.divider1 = merge ? 320 : 480;
        input.divider2 = merge ? 640 : 480;
        input.showMergePane = merge;
        input.indicatorShown = {indicators, indicators, indicators};
        const TopRowPlacement placement = PlaceTopRow(measures, input);
        // An absent control turns into a null rectangle, so that it can be compared with the
        // table's QRect().
        QTEST(placement.boxes[0].value_or(QRect()), "box0");
        QTEST(placement.buttons[0].value_or(QRect()), "button0");
        QTEST(placement.boxes[1].value_or(QRect()), "box1");
        QTEST(placement.boxes[2].value_or(QRect()), "box2");
        QTEST(placement.buttons[2].value_or(QRect()), "button2");
        QTEST(placement.indicators[2].value_or(QRect()), "indicator2");
        // The middle button exists only with the merge pane.
        QCOMPARE(placement.buttons[1].has_value(), merge);
        QCOMPARE(placement.indicators[0].has_value(), indicators);
        if (merge && indicators)
            QCOMPARE(placement.indicators[1]->topLeft(), QPoint(input.divider1 + 13, 14));
    }

    // The button, 26 high, is taller than the box, 20 high, so it sets the row height. The results
    // then start at 8 + 26 + 8 = 42.
    void rowHeightIsTheTallerControl()
    {
        PaneMeasures measures;
        measures.client = QSize(400, 300);
        measures.boxHeight = 20;
        measures.button = QSize(22, 26);
        QCOMPARE(TopRowHeight(measures), 26);
        QCOMPARE(ResultsArea(measures).top(), 42);
        TopRowInput input{150, 150, false, {}};
        const TopRowPlacement placement = PlaceTopRow(measures, input);
        QCOMPARE(placement.boxes[0]->top(), 11); // (26 - 20) / 2 + 8
        // The tallest control has no slack to centre in and sits right at the margin.
        QCOMPARE(placement.buttons[0]->top(), 8);
    }

    // The results span y 40 to 592 here, and the strip starts 4 pixels after their right end, 983.
    // In the scroll bar row the strip runs from 57 to 559, inside that span.
    void summaryArea_data()
    {
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<bool>("compared");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<QRect>("strip"); // null: hidden
        // 1000 x 600, row height 24: results width 975, strip at x 987.
        QTest::newRow("scroll bar") << true << true << true << QRect(987, 57, 9, 559 - 57);
        // Before a comparison the strip fills the height of the results less 2 pixels at either
        // end, 42 to 590.
        QTest::newRow("not compared") << false << false << false << QRect(987, 42, 9, 590 - 42);
        // Compared but without rows: the strip is hidden, unlike before a comparison.
        QTest::newRow("no rows") << false << true << false << QRect();
        // The height is the 200 given in SummaryInput plus 2, so the strip follows that value and
        // not the 552 of the results.
        QTest::newRow("rows") << false << true << true << QRect(987, 41, 9, 202);
    }
    void summaryArea()
    {
        QFETCH(bool, scrolls);
        QFETCH(bool, compared);
        QFETCH(bool, rows);
        PaneMeasures measures;
        measures.client = QSize(1000, 600);
        measures.boxHeight = 24;
        measures.button = QSize(20, 20);
        const SummaryInput input{scrolls, 16, compared, rows, 200};
        QTEST(SummaryArea(measures, input).value_or(QRect()), "strip");
        // The view setting wins: with it off there is no strip, whatever the input of the row.
        measures.viewSummary = false;
        QVERIFY(!SummaryArea(measures, input).has_value());
    }

    // The list is 8 pixels wider than its widest entry: 400 + 8 = 408. With 14 entries 20 x 16 =
    // 320 exceeds the 300 available, so the scroll bar's 16 are added: 424.
    void dropDownWidth_data()
    {
        QTest::addColumn<int>("widest");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("boxLeft");
        QTest::addColumn<int>("width");
        // Items 20 high, 300 pixels of space: 13 entries fit (300 >= 20 x 15).
        QTest::newRow("fits") << 400 << 13 << 0 << 408;
        QTest::newRow("scroll bar") << 400 << 14 << 0 << 424;
        // 50 + 8 = 58 is below the box's own 200, which is the lower limit.
        QTest::newRow("never narrower than the box") << 50 << 3 << 0 << 200;
        // 908 pixels from x 500 would pass the screen's edge. The right edge is inclusive, so 1023
        // - 500 + 1 = 524 remain.
        QTest::newRow("ends at the screen's edge") << 900 << 3 << 500 << 524;
    }
    void dropDownWidth()
    {
        DropDownMeasures measures;
        QFETCH(int, widest);
        QFETCH(int, entries);
        QFETCH(int, boxLeft);
        measures.widestEntry = widest;
        measures.entries = entries;
        measures.boxLeft = boxLeft;
        measures.edge = 2;
        measures.scrollBarWidth = 16;
        measures.itemHeight = 20;
        measures.largerSpace = 300;
        measures.boxWidth = 200;
        measures.screenRight = 1023;
        QTEST(DropDownWidth(measures), "width");
    }

    // A file chooser starts at the text itself if its folder exists, even when the file does not.
    // A folder chooser goes up to the parent of a missing folder, but one level only. An empty
    // result means there is no place to start from.
    void chooserStarts()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(QDir(root).mkdir(QStringLiteral("sub")));
        QFile file(root + QStringLiteral("/a.txt"));
        // Opening for writing creates the file; it can stay empty, as only its existence matters.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Neither the file nor its folder exists, so the parent is no help to either chooser.
        const QString missingFolder = root + QStringLiteral("/none/a.txt");
        QCOMPARE(FileChooserStart(root + QStringLiteral("/a.txt"), Hint), root + "/a.txt");
        QCOMPARE(FileChooserStart(root + QStringLiteral("/new.txt"), Hint), root + "/new.txt");
        QCOMPARE(FileChooserStart(root + QStringLiteral("/sub"), Hint), root + "/sub");
        QCOMPARE(FileChooserStart(missingFolder, Hint), QString());
        QCOMPARE(FileChooserStart(Hint, Hint), QString());
        QCOMPARE(FileChooserStart(QString(), Hint), QString());
        QCOMPARE(FolderChooserStart(root + QStringLiteral("/sub"), Hint), root + "/sub");
        QCOMPARE(FolderChooserStart(root + QStringLiteral("/sub/gone"), Hint), root + "/sub");
        QCOMPARE(FolderChooserStart(missingFolder, Hint), QString());
    }
};

// Runs with a QCoreApplication, so no display is needed; a test that makes a widget could not live
// here.
QTEST_GUILESS_MAIN(PaneRulesTest)
#include "PaneRulesTest.moc"
