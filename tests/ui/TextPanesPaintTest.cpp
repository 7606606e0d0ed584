// What the text panes draw, probed pixel by pixel: cell colours by kind and
// side, the changed character's highlight after a tab, white-space marks
// and pilcrows, line numbers, markers, the connector shapes, the current
// row and the merge pane.  The fixture pair in tests/data/panes compares to
//   0 Same "same one"     1 LeftOnly "left only"   2 Same "same two"
//   3 RightOnly "right only"  4 Same "same three"
//   5 Different "abcde\tfgh" / "abcde\tfXh"   6 Same "same four"
//   7 Same "last line" (no line break)
// Kinds and flags that diff cannot produce come from models built by hand.
#include "PaneTestSupport.h"

#include "src/ui/shell/ConnectorPainter.h"
#include "src/ui/shell/PaneImages.h"

#include <QPainter>

using namespace lmx;
using namespace lmx::test;

namespace {

template<typename T>
T Data(const char *name)
{
    return *static_cast<T *>(QTest::qData(name, qMetaTypeId<T>()));
}

const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);

QColor LeftColour()
{
    return Engine(TheColours().LeftBkColor());
}
QColor RightColour()
{
    return Engine(TheColours().RightBkColor());
}
QColor ChangeColour()
{
    return Engine(TheColours().ChangeBkColor());
}
QColor EmptyColour()
{
    return Engine(TheColours().EmptyBkColor());
}

// The width of an ASCII text in the pane font.
int Advance(const ViewUnderTest &v, const char *text)
{
    return QFontMetrics(v.view.Metrics().textFont).horizontalAdvance(QLatin1String(text));
}

} // namespace

class TextPanesPaintTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(PreparePaneTests()); }
    void init() { QVERIFY(PreparePaneTests()); }

    void cellColours()
    {
        ViewUnderTest v;
        TextComparisonJob *job = CompareFixture(v.session, "left.txt", "right.txt");
        QVERIFY(job);
        v.Relayout();
        const RowKind kinds[] = {RowKind::Same,      RowKind::LeftOnly, RowKind::Same,
                                 RowKind::RightOnly, RowKind::Same,     RowKind::Different,
                                 RowKind::Same,      RowKind::Same};
        QCOMPARE(job->ItemCount(), 8);
        for (int row = 0; row < 8; ++row)
            QCOMPARE(int(job->RowAt(row)->kind), int(kinds[row]));
        const QImage image = v.Grab();
        // Past the text, inside each side's text area.
        const int x0 = v.view.PaneRight(LeftSide) - 20;
        const int x2 = v.view.width() - 5;
        struct Probe
        {
            int row;
            QColor left;
            QColor right;
        };
        const Probe probes[] = {
            {0, White, White},
            {1, LeftColour(), EmptyColour()},
            {3, EmptyColour(), RightColour()},
            {5, ChangeColour(), ChangeColour()},
        };
        // The asymmetric right colour (0xF0CAA6: red 166, blue 240) shows
        // a swap of red and blue.
        QCOMPARE(RightColour(), QColor(166, 202, 240));
        for (const Probe &p : probes) {
            QCOMPARE(image.pixelColor(x0, v.RowMiddle(p.row)), p.left);
            QCOMPARE(image.pixelColor(x2, v.RowMiddle(p.row)), p.right);
        }
        // Below the last row: white panes, an EmptyBkColor line under it.
        const int below = v.RowTop(8);
        QCOMPARE(image.pixelColor(x0, below), EmptyColour());
        QCOMPARE(image.pixelColor(x0, below + 5), White);
        QCOMPARE(image.pixelColor(x2, below + 5), White);
    }

    void highlightAfterTab()
    {
        // "abcde" then a tab at column 5 (tab stop 4: three columns), "f",
        // then the changed character at column 9.
        ViewUnderTest v;
        QVERIFY(CompareFixture(v.session, "left.txt", "right.txt"));
        v.Relayout();
        const QImage image = v.Grab();
        const QColor darker = Engine(TheColours().DarkerChange());
        const int rowHeight = v.view.RowHeight();
        const int space = v.view.Metrics().spaceWidth;
        for (const int side : {LeftSide, RightSide}) {
            const int textLeft = v.TextLeft(side);
            const int changedX = textLeft + Advance(v, "abcde") + 3 * space + Advance(v, "f");
            const QRect changed(changedX, v.RowTop(5), Advance(v, side == LeftSide ? "g" : "X"),
                                rowHeight);
            const QRect line(textLeft, v.RowTop(5), Advance(v, "abcde") + 6 * space, rowHeight);
            // The darker change colour lies under the changed character only,
            // with white glyph pixels on it.
            const int darkerInCell = CountColour(image, changed, darker);
            QVERIFY2(darkerInCell > changed.width() * rowHeight / 3,
                     qPrintable(QString::number(side)));
            QCOMPARE(CountColour(image, line, darker), darkerInCell);
            QVERIFY(CountPixels(image, changed, IsNearWhite) > 0);
            // The characters beside it are black on the row colour.
            const QRect before(changedX - Advance(v, "f"), v.RowTop(5), Advance(v, "f"), rowHeight);
            QVERIFY(CountPixels(image, before, IsDark) > 0);
            QCOMPARE(CountPixels(image, before, IsNearWhite), 0);
        }
        // Without HighlightChanges the row is plain.
        LiveSettings().SetHighlightChanges(false);
        const QImage plain = v.Grab();
        QCOMPARE(CountColour(plain, QRect(0, v.RowTop(5), v.view.width(), rowHeight), darker), 0);
    }

    void whiteSpaceMarks()
    {
        LiveSettings().SetShowWhiteSpace(true);
        ViewUnderTest v;
        QVERIFY(CompareFixture(v.session, "left.txt", "right.txt"));
        v.Relayout();
        const QImage image = v.Grab();
        const int rowHeight = v.view.RowHeight();
        const int space = v.view.Metrics().spaceWidth;
        const int textLeft = v.TextLeft(LeftSide);
        const int pilcrow = v.view.Metrics().pilcrowWidth;
        auto cellInk = [&](int row, int x, int width) {
            return CountPixels(image, QRect(x, v.RowTop(row), width, rowHeight),
                               [](const QColor &c) { return c != White; });
        };
        // "same four" ends with a line break: its pilcrow follows the text;
        // "last line" ends the file without one.
        const int afterFour = textLeft + Advance(v, "same") + space + Advance(v, "four");
        QVERIFY(cellInk(6, afterFour, pilcrow) > 0);
        const int afterLast = textLeft + Advance(v, "last") + space + Advance(v, "line");
        QCOMPARE(cellInk(7, afterLast, pilcrow + 4), 0);
        // The middle dot of the space of "same four", grey on a Same row.
        const QRect dot(textLeft + Advance(v, "same"), v.RowTop(6), space, rowHeight);
        QVERIFY(CountPixels(image, dot, [](const QColor &c) { return c != White; }) > 0);
        QVERIFY(CountPixels(image, dot,
                            [](const QColor &c) { return std::abs(c.red() - c.blue()) > 8; }) == 0);
        // The tab mark of the Different row, in the darker change colour's
        // hue, not highlighted.
        const QRect tab(textLeft + Advance(v, "abcde"), v.RowTop(5), 3 * space, rowHeight);
        QVERIFY(CountPixels(image, tab, [](const QColor &c) { return c.red() < 200; }) > 0);
        // Without the marks the tab's cells are the row colour only.
        LiveSettings().SetShowWhiteSpace(false);
        const QImage plain = v.Grab();
        QCOMPARE(CountColour(plain, tab, ChangeColour()), tab.width() * tab.height());
        QCOMPARE(CountPixels(plain, QRect(afterFour, v.RowTop(6), pilcrow, rowHeight),
                             [](const QColor &c) { return c != White; }),
                 0);
    }

    void gridAndMeasuredAlike_data()
    {
        QTest::addColumn<bool>("marks");
        QTest::newRow("white space shown") << true;
        QTest::newRow("white space hidden") << false;
    }
    void gridAndMeasuredAlike()
    {
        // ASCII lines are drawn a stretch at a time on the grid of columns,
        // from glyphs known beforehand, and so are the numbers; drawn piece
        // by piece, shaped and measured, they must look the same: highlight,
        // tabs, spaces, carriage returns, line ends, a cut and the numbers.
        LiveSettings().SetShowWhiteSpace(Data<bool>("marks"));
        LiveSettings().SetShowLineNumbers(0);
        auto model = BuildTextModel({{RowKind::Different, "abcde\tf g  h\n", "abcde\tf X  h\n"},
                                     {RowKind::Different, "a b\r\n", "a c\r\n"},
                                     {RowKind::Different, "x\ry z\n", "x\ry w\n"},
                                     {RowKind::Same, "abcdef\n", "abcdef\n"}});
        TextRow &changed = *model->RowAt(0);
        std::vector<std::uint8_t> marks(14, 0);
        marks[8] = 1;
        changed.SetSegments(LeftSide, BuildSegmentArray(changed.Text(LeftSide), 12,
                                                        LineTail::LineEnd, marks.data()));
        TextRow &cut = *model->RowAt(3);
        cut.SetSegments(LeftSide, BuildSegmentArray(cut.Text(LeftSide), 3, LineTail::Cut, nullptr));
        ViewUnderTest v;
        PaneMetrics grid = v.view.Metrics();
        QVERIFY2(grid.asciiGrid, "DejaVu Sans Mono lies on a grid");
        QVERIFY(grid.gridFont.isValid() && grid.digitFont.isValid());
        PaneMetrics measured = grid;
        measured.asciiGrid = false;
        measured.gridFont = QRawFont();
        measured.digitFont = QRawFont();
        const TextPaintOptions options = TextPaintOptions::FromSettings(LiveSettings());
        auto draw = [&](const PaneMetrics &metrics, int row) {
            const TextRowPainter painter(metrics, options, TheColours(), 4);
            QImage image(300, metrics.rowHeight, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            painter.DrawPaneRow(p, *model->RowAt(row), row, LeftSide, 0, 300, 0, 0);
            return image;
        };
        for (int row = 0; row < 4; ++row) {
            const QImage a = draw(grid, row);
            QVERIFY2(a == draw(measured, row), qPrintable(QString("row %1").arg(row)));
            // Each line shows ink past its first characters.
            QVERIFY(CountPixels(a, QRect(30, 0, 270, a.height()), IsDark) > 0);
        }
        // The cut line ends in its mark after three characters.
        const QImage cutRow = draw(grid, 3);
        const int afterText = MarkerCellWidth + grid.NumberColumnWidth(4) + 4 + 3 * grid.spaceWidth;
        QVERIFY(CountPixels(cutRow, QRect(afterText, 0, grid.spaceWidth, grid.rowHeight),
                            [](const QColor &c) { return c != White; }) > 0);
    }

    void lineNumbers()
    {
        // Row 1 has no line on side 2 but shows side 0's (flags 0x02).
        LiveSettings().SetShowLineNumbers(1);
        ViewUnderTest v;
        auto model = BuildTextModel({{RowKind::Same, "xa\n", "xa\n"},
                                     {RowKind::LeftOnly, "xb\n", nullptr},
                                     {RowKind::Same, "xc\n", "xc\n"}});
        model->RowAt(1)->flags[RightSide] = RowFlag::OtherLine;
        Adopt(v.session, std::move(model));
        v.Relayout();
        const QImage image = v.Grab();
        const int rowHeight = v.view.RowHeight();
        const int numberWidth = v.view.Metrics().NumberColumnWidth(3);
        QCOMPARE(numberWidth, v.view.Metrics().digitWidth);
        const int numberLeft2 = v.view.PaneLeft(RightSide) + 9 + MarkerCellWidth;
        auto inkIn = [&](int row, int x, int width) {
            return CountPixels(image, QRect(x, v.RowTop(row), width, rowHeight), IsDark);
        };
        QVERIFY(inkIn(0, numberLeft2, numberWidth) > 0);
        QCOMPARE(inkIn(1, numberLeft2, numberWidth), 0); // lineNo -1: blank
        QVERIFY(inkIn(2, numberLeft2, numberWidth) > 0);
        QVERIFY(inkIn(1, MarkerCellWidth, numberWidth) > 0); // side 0: line 2
        // The text starts at the same x on every row.
        auto firstInk = [&](int row) {
            for (int x = v.TextLeft(RightSide); x < v.view.width(); ++x) {
                for (int y = v.RowTop(row); y < v.RowTop(row) + rowHeight; ++y) {
                    if (IsDark(image.pixelColor(x, y)))
                        return x;
                }
            }
            return -1;
        };
        QVERIFY(firstInk(0) > 0);
        QCOMPARE(firstInk(1), firstInk(0));
        // Rows instead of file lines: row 1 is numbered on side 2 too.
        LiveSettings().SetShowLineNumbers(0);
        const QImage rows = v.Grab();
        QVERIFY(CountPixels(rows, QRect(numberLeft2, v.RowTop(1), numberWidth, rowHeight), IsDark) >
                0);
    }

    void markers()
    {
        ViewUnderTest v;
        auto model = BuildTextModel({{RowKind::Same, "a\n", "a\n"},
                                     {RowKind::Removed, "b\n", "b\n"},
                                     {RowKind::Same, "c\n", "c\n"}});
        model->RowAt(0)->version[LeftSide] = 3; // changed, baseline 0
        model->RowAt(1)->version[RightSide] = 4;
        model->RowAt(1)->flags[RightSide] = RowFlag::Removed;
        Adopt(v.session, std::move(model));
        v.Relayout();
        const QImage image = v.Grab();
        const int rowHeight = v.view.RowHeight();
        auto markerInk = [&](int row, int x) {
            return CountPixels(image, QRect(x + 3, v.RowTop(row), MarkerSize, rowHeight),
                               [](const QColor &c) { return c.red() > c.green() + 60; });
        };
        const int marker2 = v.view.PaneLeft(RightSide) + 9;
        QVERIFY(markerInk(0, 0) > 0);       // the orange dot of a changed line
        QCOMPARE(markerInk(0, marker2), 0); // side 2 unchanged
        QVERIFY(markerInk(1, marker2) > 0); // the red cross of a removed line
        QCOMPARE(markerInk(2, 0), 0);
    }

    void connectorShapes()
    {
        ViewUnderTest v;
        QVERIFY(CompareFixture(v.session, "left.txt", "right.txt"));
        v.Relayout();
        const QImage image = v.Grab();
        const int x0 = v.view.DividerX(0);
        const int start = v.view.PaneRight(LeftSide) - 9;
        const int end = v.view.PaneLeft(RightSide) + 9;
        // Same rows: the halves in white, the divider line between.
        QCOMPARE(image.pixelColor(start + 2, v.RowMiddle(0)), White);
        QCOMPARE(image.pixelColor(end - 2, v.RowMiddle(0)), White);
        QVERIFY(image.pixelColor(x0, v.RowMiddle(0)) != White);
        // LeftOnly row 1: its triangle crosses the divider at the middle,
        // EmptyBkColor above it on the right.
        const int top = v.RowTop(1);
        const int mid = top + v.view.RowHeight() / 2 - 1;
        QCOMPARE(image.pixelColor(x0, mid), LeftColour());
        QCOMPARE(image.pixelColor(start + 1, mid), LeftColour());
        QCOMPARE(image.pixelColor(end - 2, top), EmptyColour());
        // RightOnly row 3: the mirror.
        const int mid3 = v.RowTop(3) + v.view.RowHeight() / 2 - 1;
        QCOMPARE(image.pixelColor(x0 + 1, mid3), RightColour());
        QCOMPARE(image.pixelColor(start + 1, v.RowTop(3)), EmptyColour());
        // Different row 5: change colour from both edges.
        const int mid5 = v.RowTop(5) + v.view.RowHeight() / 2 - 1;
        QCOMPARE(image.pixelColor(start + 1, mid5), ChangeColour());
        QCOMPARE(image.pixelColor(end - 2, mid5), ChangeColour());
    }

    void flatBlock()
    {
        // 60 rows of 20 pixels: 1200 pixels, drawn flat; 49 rows (980
        // pixels) still as triangles.
        DividerFractions fractions;
        ApplyDividerRules(fractions, 400, false);
        const PaneGeometry layout(fractions, 400, false);
        PaneMetrics metrics;
        const ConnectorPainter connector(layout, metrics, TheColours());
        const int x0 = layout.DividerX(0);
        for (const int rows : {60, 49}) {
            QImage image(400, 1300, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            connector.DrawBlock(painter, RowKind::LeftOnly, 0, rows * 20);
            painter.end();
            const bool flat = rows == 60;
            const int mid = rows * 10 - 1;
            // The right half: EmptyBkColor when flat, the apex otherwise.
            QCOMPARE(image.pixelColor(x0 + 5, mid), flat ? EmptyColour() : LeftColour());
            QCOMPARE(image.pixelColor(connector.BandLeft() + 1, mid), LeftColour());
            QCOMPARE(image.pixelColor(x0 - 2, 3), flat ? LeftColour() : EmptyColour());
        }
        // In the view: a block of 200 rows seen from its middle is flat.
        ViewUnderTest v;
        std::vector<RowSpec> specs(220, RowSpec{RowKind::Same, "s\n", "s\n"});
        for (int i = 10; i < 210; ++i)
            specs[i] = RowSpec{RowKind::LeftOnly, "l\n", nullptr};
        Adopt(v.session, BuildTextModel(specs));
        v.Relayout();
        v.view.ScrollRows(100, false);
        const QImage image = v.Grab();
        QCOMPARE(image.pixelColor(v.view.DividerX(0) - 2, 2), LeftColour());
        QCOMPARE(image.pixelColor(v.view.DividerX(0) + 4, v.view.height() / 2), EmptyColour());
    }

    void currentRow()
    {
        ViewUnderTest v;
        QVERIFY(CompareFixture(v.session, "left.txt", "right.txt"));
        v.Relayout();
        v.session.SetCurrentRow(2);
        v.session.SetCurrentSide(RightSide);
        const QImage image = v.Grab();
        const int inPane2 = v.view.PaneLeft(RightSide) + 200;
        const int inPane0 = 200;
        const int top = v.RowTop(2);
        const int bottom = top + v.view.RowHeight() - 1;
        QCOMPARE(image.pixelColor(inPane2, top), Black);
        QCOMPARE(image.pixelColor(inPane2, bottom), Black);
        QCOMPARE(image.pixelColor(v.view.width() - 1, top), Black);
        QCOMPARE(image.pixelColor(inPane2, top + 2), White);
        QCOMPARE(image.pixelColor(inPane0, top), White);
        QCOMPARE(image.pixelColor(inPane2, v.RowTop(1)), EmptyColour());
    }

    void mergePane()
    {
        // Three panes: the merge pane is white, except where the merge side
        // holds a line (a copy dropped there), drawn over the shapes.
        LiveSettings().SetShowMergePane(true);
        ViewUnderTest v;
        // A line copied onto the merge side: a row of its own, between two
        // Same rows.
        auto model = BuildTextModel(
            {{RowKind::Same, "same\n", "same\n"}, {RowKind::Same, "same\n", "same\n"}});
        static const char copiedLine[] = "right\n";
        auto copied = TextRow::ForMergeSide(RowKind::RightOnly);
        copied->SetLine(MergeSide, copiedLine, 5);
        copied->SetSegments(MergeSide,
                            BuildSegmentArray(copiedLine, 5, LineTail::LineEnd, nullptr));
        copied->flags[MergeSide] = RowFlag::Copied;
        model->items.insert(model->items.begin() + 1, std::move(copied));
        Adopt(v.session, std::move(model));
        v.Relayout();
        const QImage image = v.Grab();
        const int left = v.view.PaneLeft(MergeSide);
        const int right = v.view.PaneRight(MergeSide);
        const int rowHeight = v.view.RowHeight();
        QCOMPARE(image.pixelColor((left + right) / 2, v.RowMiddle(0)), White);
        QCOMPARE(image.pixelColor(right - 5, v.RowMiddle(1)), RightColour());
        QVERIFY(CountPixels(image, QRect(left, v.RowTop(1), 60, rowHeight), IsDark) > 0);
        QCOMPARE(CountPixels(image, QRect(left, v.RowTop(0), right - left, rowHeight), IsDark), 0);
    }
};

QTEST_MAIN(TextPanesPaintTest)
#include "TextPanesPaintTest.moc"
