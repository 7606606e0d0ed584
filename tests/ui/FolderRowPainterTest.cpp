// The folder row painter, by pixel probes at computed positions: the cell
// colours by kind and side, the change marker, the icon column, the name
// clipped to its column and the note right-aligned but never over the name.
#include "src/ui/folder/FolderRowPainter.h"
#include "gui/IconCache.h"
#include "gui/QtColour.h"
#include "src/engine/folder/FolderItem.h"
#include "src/platform/ResourceBundle.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

using namespace lmx;

namespace {

// Cells are half-open ranges: the left one covers x = 0 to 290, the right one 310 to 599.
constexpr int Width = 600;
constexpr int Height = 18;
// The two cells, with the connector band [291, 310) between them as the
// list places them.
constexpr int LeftEnd = 291;
constexpr int RightStart = 310;
// Opaque colours that differ from each other, from white and from the canvas's magenta, so a
// single pixel tells which part was drawn there.
const QColor MarkerColour(255, 0, 0);
const QColor TypeColour(0, 0, 255);
const QColor StockColour(0, 160, 0);

QIcon Solid(QColor colour)
{
    QPixmap pixmap(IconCache::IconSize, IconCache::IconSize);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Answers one solid colour per kind of icon whatever is asked for, and counts the type lookups so
// that a test can see how often the painter needed one.
class PlainSource : public IconSource
{
public:
    QIcon TypeIcon(const QString &) override
    {
        ++lookups;
        return Solid(TypeColour);
    }
    QIcon StockIcon(int) override { return Solid(StockColour); }
    int lookups = 0;
};

// Builds a row with the same icon key whatever its names are; the icon index, flags, marks and
// versions keep their defaults until a test sets them.
FolderItem Row(RowKind kind, const char16_t *left, const char16_t *right)
{
    FolderItem row(kind);
    row.names[LeftSide] = left;
    row.names[RightSide] = right;
    row.icon = IconKeyFor(false, rare::String(u"/l/a.txt"));
    return row;
}

// Holds what the painter needs together with the image it draws on. Tests change `style` or the
// row, call Draw again and probe the pixels.
struct Canvas
{
    Canvas()
        : source(new PlainSource)
        , icons(std::unique_ptr<IconSource>(source))
        , image(Width, Height, QImage::Format_RGB32)
    {
        style.textFont = QFont(QStringLiteral("DejaVu Sans Mono"), 10);
        style.smallFont = QFont(QStringLiteral("DejaVu Sans Mono"), 9);
        // Ignores its arguments: whether a marker appears, and where, is the painter's decision
        // alone.
        style.marker = [](int, std::uint8_t) {
            QImage marker(9, 9, QImage::Format_ARGB32);
            marker.fill(MarkerColour);
            return marker;
        };
    }
    void Draw(FolderItem &row)
    {
        // Each drawing starts from magenta, so nothing is left over from the one before, and a
        // pixel the painter did not touch stays recognisable.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        // Built anew for each drawing, so a change to `style` such as `printing` takes effect at
        // the next Draw. The row is passed as non-const because drawing stores its icon index in
        // it.
        const FolderRowPainter rows(style, colours, &icons);
        rows.DrawSide(painter, row, LeftSide, 0, LeftEnd, 0, Height);
        rows.DrawSide(painter, row, RightSide, RightStart, Width, 0, Height);
    }
    QColor At(int x, int y = Height / 2) const { return image.pixelColor(x, y); }
    // The columns in [from, to) where anything but `background` is drawn.
    QList<int> InkColumns(int from, int to, QColor background) const
    {
        // Each column is listed once and in ascending order, so first() and last() are the edges
        // of the ink. Faint antialiased pixels count as ink too.
        QList<int> columns;
        for (int x = from; x < to; ++x) {
            for (int y = 0; y < Height; ++y) {
                if (At(x, y) != background) {
                    columns.append(x);
                    break;
                }
            }
        }
        return columns;
    }

    FolderRowStyle style;
    Colours colours;
    // Declared before `icons` because members are initialised in this order and the cache takes
    // ownership of the pointer. It stays usable just as long as `icons` lives.
    PlainSource *source; // owned by icons
    IconCache icons;
    QImage image;
};

// Set up before main runs, so FolderCell has to work without an application object.
const FolderCellLayout LeftCell = FolderCell(0, 96);
const FolderCellLayout RightCell = FolderCell(RightStart, 96);

} // namespace

Q_DECLARE_METATYPE(lmx::RowKind)

class FolderRowPainterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")), 0);
    }

    void cellColours_data()
    {
        QTest::addColumn<RowKind>("kind");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        const Colours c;
        // The right colour 0xF0CAA6 is not symmetric: a swap of red and
        // blue would show.
        QTest::newRow("right only")
            << RowKind::RightOnly << ToQColor(c.EmptyBkColor()) << QColor(0xA6, 0xCA, 0xF0);
        QTest::newRow("left only")
            << RowKind::LeftOnly << ToQColor(c.LeftBkColor()) << ToQColor(c.EmptyBkColor());
        QTest::newRow("different")
            << RowKind::Different << ToQColor(c.ChangeBkColor()) << ToQColor(c.ChangeBkColor());
        // Same rows are expected in plain white, not in a colour taken from Colours.
        QTest::newRow("same") << RowKind::Same << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("removed") << RowKind::Removed << ToQColor(c.EmptyBkColor())
                                 << ToQColor(c.EmptyBkColor());
    }
    void cellColours()
    {
        QFETCH(RowKind, kind);
        QFETCH(QColor, left);
        QFETCH(QColor, right);
        Canvas canvas;
        // Empty names keep text away from the probed pixels.
        FolderItem row = Row(kind, u"", u"");
        canvas.Draw(row);
        // The first and last pixel and one between them show that the fill reaches both ends of
        // the cell.
        for (const int x : {0, 200, LeftEnd - 1})
            QCOMPARE(canvas.At(x), left);
        for (const int x : {RightStart, 450, Width - 1})
            QCOMPARE(canvas.At(x), right);
        // x = 291 is the first pixel past the left cell; it is still magenta, so DrawSide keeps to
        // its half-open range.
        QVERIFY2(canvas.At(LeftEnd) == QColor(Qt::magenta), "the band is the list's");
    }

    void changeMarker()
    {
        Canvas canvas;
        FolderItem row = Row(RowKind::Same, u"a.txt", u"a.txt");
        // The marker begins 3 pixels into the cell, and 4 more reach the middle of its 9 columns:
        // x = 7 on the left, 317 on the right.
        const QPoint leftMarker(0 + 3 + 4, Height / 2);
        const QPoint rightMarker(RightStart + 3 + 4, Height / 2);
        canvas.Draw(row);
        QCOMPARE(canvas.At(leftMarker.x()), QColor(Qt::white));
        // Only the right side gets a version, so the left must stay bare: the marker goes by side,
        // not by row.
        row.version[RightSide] = 5;
        canvas.Draw(row);
        QCOMPARE(canvas.At(leftMarker.x()), QColor(Qt::white));
        QCOMPARE(canvas.At(rightMarker.x()), MarkerColour);
        // Centred for a 9-pixel image: rows 4..12 of 18.
        QCOMPARE(canvas.At(rightMarker.x(), 4), MarkerColour);
        QCOMPARE(canvas.At(rightMarker.x(), 3), QColor(Qt::white));
        // The version is still 5, so it is printing alone that leaves the marker out.
        canvas.style.printing = true;
        canvas.Draw(row);
        QCOMPARE(canvas.At(rightMarker.x()), QColor(Qt::white));
    }

    void icons_data()
    {
        QTest::addColumn<RowKind>("kind");
        QTest::addColumn<int>("rightFlags");
        QTest::addColumn<bool>("leftIcon");
        QTest::addColumn<bool>("rightIcon");
        QTest::newRow("pair") << RowKind::Different << 0 << true << true;
        QTest::newRow("left only") << RowKind::LeftOnly << 0 << true << false;
        QTest::newRow("right only") << RowKind::RightOnly << 0 << false << true;
        QTest::newRow("removed") << RowKind::Removed << 0 << false << false;
        // The Removed flag on the missing side changes nothing: the result is that of a plain
        // left-only row.
        QTest::newRow("right side deleted")
            << RowKind::LeftOnly << int(RowFlag::Removed) << true << false;
    }
    void icons()
    {
        QFETCH(RowKind, kind);
        QFETCH(int, rightFlags);
        QFETCH(bool, leftIcon);
        QFETCH(bool, rightIcon);
        Canvas canvas;
        // Both names are set for every kind, so a missing icon comes from the kind and not from an
        // empty name.
        FolderItem row = Row(kind, u"a.txt", u"a.txt");
        row.flags[RightSide] = std::uint8_t(rightFlags);
        canvas.Draw(row);
        // The icon's middle, and its first and last pixel in x.
        const int y = Height / 2;
        // Comparing with the expected flag checks absence as well as presence.
        QCOMPARE(canvas.At(LeftCell.iconLeft + 8, y) == TypeColour, leftIcon);
        QCOMPARE(canvas.At(RightCell.iconLeft + 8, y) == TypeColour, rightIcon);
        if (leftIcon) {
            // The icon is 16 pixels square and centred in 18 rows, so it fills rows 1 to 16 and
            // columns 0 to 15 from iconLeft. Two opposite corners are probed, then the pixels just
            // past its right and top edges.
            QCOMPARE(canvas.At(LeftCell.iconLeft, 1), TypeColour);
            QCOMPARE(canvas.At(LeftCell.iconLeft + 15, 16), TypeColour);
            QVERIFY(canvas.At(LeftCell.iconLeft + 16, y) != TypeColour);
            QVERIFY(canvas.At(LeftCell.iconLeft, 0) != TypeColour);
        }
    }

    void iconResolvedOnce()
    {
        Canvas canvas;
        FolderItem row = Row(RowKind::LeftOnly, u"a.txt", u"");
        QCOMPARE(row.iconIndex, IconUnresolved);
        canvas.Draw(row);
        canvas.Draw(row);
        // Two drawings, one lookup: the first stores the index in the row and the second reuses
        // it.
        QCOMPARE(canvas.source->lookups, 1);
        QVERIFY(row.iconIndex >= 0);
        // A row whose icon is missing altogether shows none.
        FolderItem bare = Row(RowKind::LeftOnly, u"b.txt", u"");
        // -1 stands for a row known to have no icon, unlike IconUnresolved, so the cell's own
        // colour has to show through.
        bare.iconIndex = -1;
        canvas.Draw(bare);
        QCOMPARE(canvas.At(LeftCell.iconLeft + 8), ToQColor(canvas.colours.LeftBkColor()));
    }

    void nameClippedToColumn()
    {
        Canvas canvas;
        std::u16string longName(200, u'W');
        FolderItem row = Row(RowKind::Same, longName.c_str(), u"short");
        // Without this the icon would count as ink, since the right cell below is scanned from its
        // very start.
        row.iconIndex = -1;
        canvas.Draw(row);
        const QList<int> left = canvas.InkColumns(LeftCell.nameLeft, LeftEnd, Qt::white);
        QVERIFY(!left.isEmpty());
        QVERIFY2(left.last() < LeftEnd, "the name is clipped to its cell");
        // The text runs on into the last three columns, so it is cut at the edge and not shortened
        // before it.
        QVERIFY(left.last() >= LeftEnd - 3);
        const QList<int> right = canvas.InkColumns(RightStart, Width, Qt::white);
        QVERIFY(!right.isEmpty());
        QVERIFY(right.first() >= RightCell.nameLeft);
        // Ink from nameLeft to less than 80 pixels on: the short name sits at the start of its
        // column.
        QVERIFY(right.last() < RightCell.nameLeft + 80);
    }

    void noteRightAlignedAfterTheName()
    {
        Canvas canvas;
        const QColor change = ToQColor(canvas.colours.ChangeBkColor());
        FolderItem row = Row(RowKind::Different, u"a", u"a");
        row.marks[LeftSide] = MarkNewer | MarkContent;
        row.marks[RightSide] = MarkContent;
        row.iconIndex = -1;
        canvas.Draw(row);
        // Measured against the image itself, so the metrics use the same resolution as the drawn
        // text.
        const QFontMetrics small(canvas.style.smallFont, &canvas.image);
        const int noteWidth =
            small.horizontalAdvance(QStringLiteral("(newer, different contents)"));
        const QList<int> ink = canvas.InkColumns(LeftCell.nameLeft, LeftEnd, change);
        QVERIFY(!ink.isEmpty());
        // The name at the column's start, the note ending at its end.
        QVERIFY(ink.first() < LeftCell.nameLeft + 3);
        QVERIFY(ink.last() < LeftEnd);
        QVERIFY(ink.last() >= LeftEnd - 3);
        // Nothing between the name and the note.
        const QList<int> gap =
            canvas.InkColumns(LeftCell.nameLeft + 12, LeftEnd - noteWidth, change);
        // The single letter fits in the 12 pixels left out at the start, and the note takes up the
        // last `noteWidth`, so the stretch between has to be bare background.
        QVERIFY2(gap.isEmpty(), "the note stands right-aligned");

        // A name that fills the column: the note starts after its end and
        // is clipped, never drawn over the name.
        std::u16string longName(20, u'i');
        FolderItem crowded = Row(RowKind::Different, longName.c_str(), u"a");
        crowded.marks = row.marks;
        crowded.iconIndex = -1;
        canvas.Draw(crowded);
        const QFontMetrics text(canvas.style.textFont, &canvas.image);
        const int nameEnd =
            LeftCell.nameLeft + text.horizontalAdvance(QString(20, QLatin1Char('i')));
        // These two checks guard the setup: the name must fit the cell while name and note
        // together must not. A font of other widths fails here instead of making the test
        // meaningless.
        QVERIFY(nameEnd < LeftEnd);
        QVERIFY(nameEnd + noteWidth > LeftEnd);
        const QList<int> after = canvas.InkColumns(nameEnd, LeftEnd, change);
        QVERIFY2(!after.isEmpty(), "what fits of the note shows");
        // copy() makes a deep copy, which is needed because the next Draw paints over the same
        // image.
        const QImage withNote = canvas.image.copy(0, 0, nameEnd, Height);
        // Clearing the marks removes the note and nothing else, so any difference left of
        // `nameEnd` could only be note pixels drawn over the name.
        crowded.marks = {};
        canvas.Draw(crowded);
        QVERIFY2(canvas.image.copy(0, 0, nameEnd, Height) == withNote,
                 "the note never draws over the name");
    }
};

// Creates the application object before any test runs; QPixmap, which Solid uses, needs one.
QTEST_MAIN(FolderRowPainterTest)
#include "FolderRowPainterTest.moc"
