// The main window's plain rules, without widgets: placement, captions, tab
// texts, the difference count, tiling, the default font and the colour
// conversion.
#include "gui/FontFaces.h"
#include "gui/QtColour.h"
#include "rare/Resources.h"
#include "src/engine/report/HtmlReport.h"
#include "src/platform/QtString.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/shell/Captions.h"
#include "src/ui/shell/TileLayout.h"
#include "src/ui/shell/WindowPlacement.h"

#include <QTest>

using namespace lmx;

// Calls the shell's plain functions with fixed input and compares what they return. Placement has
// the largest table: a text of numbers and a list of work areas go in, and a kind comes out, with
// a rectangle where the kind is Normal. The other slots check a few values each and share no state
// beyond the resources loaded before the first of them. The metatype declared here lets the kind
// travel through a column of that table.
Q_DECLARE_METATYPE(lmx::PlacementRestore::Kind)

class ShellRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, and a failed check here keeps the rest from
    // running.
    void initTestCase()
    {
        QCOMPARE(LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")), 0);
    }

    // The last four numbers of a text are left, top, right and bottom, with right and bottom
    // exclusive. Rows that expect another kind than Normal carry an empty rectangle, which is not
    // compared.
    void placementDecision_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PlacementRestore::Kind>("kind");
        QTest::addColumn<QRect>("normal");
        const QRect inside(100, 50, 700, 500);
        // The size comes from the edges: 800 - 100 = 700 wide and 550 - 50 = 500 high.
        QTest::newRow("normal") << "0,1,-1,-1,-1,-1,100,50,800,550" << PlacementRestore::Normal
                                << inside;
        QTest::newRow("empty") << "" << PlacementRestore::Default << QRect();
        QTest::newRow("nine numbers")
            << "0,1,-1,-1,-1,-1,100,50,800" << PlacementRestore::Default << QRect();
        QTest::newRow("not numbers")
            << "0,1,a,b,c,d,e,f,g,h" << PlacementRestore::Default << QRect();
        // A width of 100 - 100 = 0 makes the whole text unusable, not just the rectangle.
        QTest::newRow("right equals left")
            << "0,1,-1,-1,-1,-1,100,50,100,550" << PlacementRestore::Default << QRect();
        QTest::newRow("bottom above top")
            << "0,1,-1,-1,-1,-1,100,550,800,50" << PlacementRestore::Default << QRect();
        QTest::newRow("maximized")
            << "2,3,-1,-1,-1,-1,100,50,800,550" << PlacementRestore::Maximized << QRect();
        // Maximized wins even though this rectangle lies outside both work areas.
        QTest::newRow("maximized far away")
            << "2,3,-1,-1,-1,-1,9000,9000,9800,9500" << PlacementRestore::Maximized << QRect();
        // The second number, 2, marks a minimized window; its rectangle would be usable, yet the
        // default is expected.
        QTest::newRow("saved minimized")
            << "0,2,-1,-1,-1,-1,100,50,800,550" << PlacementRestore::Default << QRect();
        QTest::newRow("beyond every screen")
            << "0,1,-1,-1,-1,-1,5000,5000,5600,5400" << PlacementRestore::Default << QRect();
        QTest::newRow("on the second screen")
            << "0,1,-1,-1,-1,-1,1500,100,1900,400" << PlacementRestore::Normal
            << QRect(1500, 100, 400, 300);
        // Touching the work area's right edge (exclusive) still counts.
        QTest::newRow("touching the edge") << "0,1,-1,-1,-1,-1,1024,0,1224,200"
                                           << PlacementRestore::Normal << QRect(1024, 0, 200, 200);
        // The second work area ends at x = 1024 + 1280 = 2304, so a left edge of 2305 lies past
        // it.
        QTest::newRow("one pixel beyond the second screen")
            << "0,1,-1,-1,-1,-1,2305,0,2505,200" << PlacementRestore::Default << QRect();
    }
    void placementDecision()
    {
        QFETCH(QString, text);
        QFETCH(PlacementRestore::Kind, kind);
        QFETCH(QRect, normal);
        // Two screens side by side: 1024 x 738 and 1280 x 1024.
        const QList<QRect> workAreas = {QRect(0, 0, 1024, 738), QRect(1024, 0, 1280, 1024)};
        // The work areas are an argument, so the screens of the machine running the test play no
        // part.
        const PlacementRestore restore = DecidePlacement(text, workAreas);
        QCOMPARE(restore.kind, kind);
        if (kind == PlacementRestore::Normal)
            QCOMPARE(restore.normal, normal);
    }

    void placementRoundTrip()
    {
        // The flags are maximized, then minimized. The size turns into edges: 10 + 300 = 310 and
        // 20 + 200 = 220.
        const WindowPlacement saved = PlacementOf(true, false, QRect(10, 20, 300, 200));
        const QString text = FormatPlacement(saved);
        QCOMPARE(text, QStringLiteral("2,3,-1,-1,-1,-1,10,20,310,220"));
        WindowPlacement read;
        QVERIFY(ParsePlacement(text, read));
        QCOMPARE(read.NormalRect(), QRect(10, 20, 300, 200));
        QCOMPARE(FormatPlacement(PlacementOf(false, true, QRect(0, 0, 5, 5))),
                 QStringLiteral("0,2,-1,-1,-1,-1,0,0,5,5"));
    }

    void captions()
    {
        const QString child = QStringLiteral("a.txt - b.txt");
        QCOMPARE(MainCaption("Lorrimax", &child, false),
                 QStringLiteral("Lorrimax - a.txt - b.txt"));
        // With the flag set the child's title is left out, just as when there is no child.
        QCOMPARE(MainCaption("Lorrimax", &child, true), QStringLiteral("Lorrimax"));
        QCOMPARE(MainCaption("Lorrimax", nullptr, false), QStringLiteral("Lorrimax"));
        // Qt takes "[*]" in a window title as the place of its modified mark; doubled, it shows as
        // plain text.
        QCOMPARE(WindowTitleText("x[*]y"), QStringLiteral("x[*][*]y"));
    }

    void tabTexts()
    {
        // A single ampersand in a tab text would become a mnemonic underline, so it is doubled.
        QCOMPARE(TabText("a&b.txt - c.txt"), QStringLiteral("a&&b.txt - c.txt"));
        const QString longTitle(300, QLatin1Char('x'));
        QCOMPARE(TabText(longTitle).size(), 254);
        // Cut first, then doubled: the title's 254 characters all show.
        QCOMPARE(TabText(QString(253, QLatin1Char('x')) + "&&").size(), 255);
    }

    void differenceCounts()
    {
        QCOMPARE(ToQString(DifferenceCountText(0)), QStringLiteral("0 differences"));
        QCOMPARE(ToQString(DifferenceCountText(1)), QStringLiteral("1 difference"));
        QCOMPARE(ToQString(DifferenceCountText(2)), QStringLiteral("2 differences"));
    }

    void tiles()
    {
        // 91 does not divide by 3: each tile gets 30 and the spare pixel goes to the last, 31
        // high.
        const QRect area(0, 0, 100, 91);
        QCOMPARE(
            TileRects(area, 3, Tiling::Horizontally),
            (QList<QRect>{QRect(0, 0, 100, 30), QRect(0, 30, 100, 30), QRect(0, 60, 100, 31)}));
        QCOMPARE(TileRects(area, 2, Tiling::Vertically),
                 (QList<QRect>{QRect(0, 0, 50, 91), QRect(50, 0, 50, 91)}));
        QVERIFY(TileRects(area, 0, Tiling::Vertically).isEmpty());
    }

    void defaultFontFace()
    {
        const std::vector<rare::String> preferred = {u"Consolas", u"DejaVu Sans Mono",
                                                     u"Liberation Mono"};
        // The order of the preferred list decides, not that of the installed faces. Case is
        // ignored, and the result has the preferred list's spelling.
        QCOMPARE(ToQString(FirstInstalledFace(preferred, {"Liberation Mono", "dejavu sans mono"})),
                 QStringLiteral("DejaVu Sans Mono"));
        QVERIFY(FirstInstalledFace(preferred, {"Sans", "Serif"}).IsEmpty());
    }

    // 0xF0CAA6 is not symmetric: a swap of red and blue would show.
    void colours()
    {
        // The lowest byte is red: 0xF0CAA6 gives red A6, green CA and blue F0.
        const QColor colour = ToQColor(0xF0CAA6);
        QCOMPARE(colour, QColor(0xA6, 0xCA, 0xF0));
        QCOMPARE(FromQColor(colour), Colour(0xF0CAA6));
    }
};

// The .moc include after this line is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ShellRulesTest)
#include "ShellRulesTest.moc"
