// The small controls of the options: the colour button and the font picker.
#include "gui/ColourButton.h"
#include "gui/FontComboBox.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTest>

using namespace lmx;

namespace {

// The entry `row` of the font list drawn into an image of its own size.
QImage DrawEntry(FontComboBox &box, int row)
{
    // The option stands in for the one the view would hand its delegate. The rectangle starts at
    // 0,0 because the image holds this entry alone, whatever its row in the list.
    QStyleOptionViewItem option;
    option.initFrom(box.view());
    option.rect = QRect(0, 0, 200, FontItemGeometry::ItemHeight);
    // A highlight or a focus frame would count as ink in Inked, so both states are taken out.
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QImage image(option.rect.size(), QImage::Format_RGB32);
    // A new QImage has undefined contents. Whatever the delegate leaves unpainted must still be
    // one even colour.
    image.fill(Qt::white);
    QPainter painter(&image);
    box.view()->itemDelegate()->paint(&painter, option, box.model()->index(row, 0));
    return image;
}

// Whether any pixel of `area` differs from the image's top-left pixel.
bool Inked(const QImage &image, const QRect &area)
{
    // The reference is the last pixel of the top row, so that corner must stay free of drawing.
    // `area` must lie inside the image; its bottom and right are inclusive, so a height of 12 from
    // row 4 ends at row 15.
    const QRgb background = image.pixel(image.width() - 1, 0);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

} // namespace

class GuiControlsTest : public QObject
{
    Q_OBJECT

private slots:
    // The marker image comes from the bundle.
    void initTestCase()
    {
        // Runs once before the other slots. Without the bundle the marker could not be drawn and
        // fontListMarksFixedPitchFaces would fail. LMX_BIN_DIR has to be a string literal, as it
        // is joined to the file name at compile time.
        QVERIFY(QResource::registerResource(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")));
    }

    // The asymmetric right colour: a swap of red and blue shows.
    void colourButtonPaintsItsColour()
    {
        ColourButton button;
        button.resize(60, 30);
        // The low byte is red: 0xA6 is 166, 0xCA is 202 and 0xF0 is 240, which gives the QColor
        // expected below.
        button.SetColour(0xF0CAA6);
        QCOMPARE(button.Colour(), Colour(0xF0CAA6));
        // grab() renders the widget without showing it. The pixel at 30,15 is the middle of the 60
        // x 30 face, well away from the edge.
        QImage face = button.grab().toImage();
        QCOMPARE(face.pixelColor(30, 15), QColor(166, 202, 240));
        const QColor raisedCorner = face.pixelColor(0, 0);
        QVERIFY(raisedCorner != QColor(166, 202, 240)); // the edge is drawn around it

        button.SetColour(0x123456);
        face = button.grab().toImage();
        QCOMPARE(face.pixelColor(30, 15), QColor(0x56, 0x34, 0x12));
        // Only the down state changes here, so a different corner pixel can come only from the
        // edge being drawn another way.
        button.setDown(true);
        QVERIFY(button.grab().toImage().pixelColor(0, 0) != raisedCorner); // sunken
    }

    void fontListOffersEveryFamilyByExactName()
    {
        FontComboBox box;
        QStringList families = QFontDatabase::families();
        // Private families are the system's own and not meant for users, so the box is not
        // required to list them.
        families.removeIf(
            [](const QString &family) { return QFontDatabase::isPrivateFamily(family); });
        QVERIFY(!families.isEmpty());
        for (const QString &family : families)
            QVERIFY2(box.findText(family, Qt::MatchExactly) >= 0, qPrintable(family));

        // Needs DejaVu Sans Mono to be installed where the test runs. It also gives the box a
        // selection that the next calls must clear.
        box.SelectFace(QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(box.SelectedFace(), QStringLiteral("DejaVu Sans Mono"));
        // No substitute: neither another case nor a face that is not
        // installed selects anything.
        box.SelectFace(QStringLiteral("dejavu sans mono"));
        // The earlier selection is dropped, not kept, when the name is not found. Index -1 then
        // reads back as an empty face.
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(box.SelectedFace(), QString());
        box.SelectFace(QStringLiteral("Andale Mono"));
        QCOMPARE(box.SelectedFace(), QString());
        box.SelectFace(QString());
        QCOMPARE(box.SelectedFace(), QString());
    }

    // Fixed-pitch faces carry the marker; every name starts 25 pixels in.
    void fontListMarksFixedPitchFaces()
    {
        FontComboBox box;
        const int mono = box.findText(QStringLiteral("DejaVu Sans Mono"));
        const int sans = box.findText(QStringLiteral("DejaVu Sans"), Qt::MatchExactly);
        QVERIFY(mono >= 0 && sans >= 0);
        const QRect markerArea(FontItemGeometry::MarkerLeft, FontItemGeometry::MarkerTop, 15, 12);
        // Covers columns 0 to NameLeft - 2, so the column right before the name is left out of the
        // blank check.
        const QRect beforeName(0, 0, FontItemGeometry::NameLeft - 1, FontItemGeometry::ItemHeight);
        const QImage fixed = DrawEntry(box, mono);
        const QImage proportional = DrawEntry(box, sans);
        QVERIFY(Inked(fixed, markerArea));
        QVERIFY(!Inked(proportional, beforeName));
        // Shows that the row was really drawn. Without it an empty image would pass the check for
        // a missing marker.
        QVERIFY(Inked(proportional, QRect(FontItemGeometry::NameLeft, 0, 40, 20)));
        QCOMPARE(box.view()
                     ->itemDelegate()
                     ->sizeHint(QStyleOptionViewItem(), box.model()->index(sans, 0))
                     .height(),
                 20);
    }

    // A narrow box opens its list as wide as the names need.
    void fontListOpensWideEnough()
    {
        FontComboBox box;
        box.resize(80, 24);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        // The view sits inside a popup window of its own. Position and width on the screen belong
        // to that window, not to the view.
        QWidget *list = box.view()->window();
        QVERIFY(list->isVisible());
        int widest = 0;
        for (int i = 0; i < box.count(); ++i)
            widest = std::max(widest, box.view()->fontMetrics().horizontalAdvance(box.itemText(i)));
        QVERIFY(list->width() > widest + 2 * FontItemGeometry::NameLeft);
        // QRect::right() is the last column inside, hence the 1: a screen from 0 to 1919 allows an
        // end at 1920.
        QVERIFY(list->x() + list->width() <= box.screen()->geometry().right() + 1);
        box.hidePopup();
    }

    void fontListWidth_data()
    {
        QTest::addColumn<int>("widestName");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<int>("listLeft");
        QTest::addColumn<int>("screenRight");
        QTest::addColumn<int>("width");
        // 100 + 25 for the name, 16 for the bar, 2 x 2 edges, 25 more.
        QTest::newRow("as the names need") << 100 << 150 << 0 << 1919 << 170;
        // The names need 170 here as well, but the box's 300 is larger and wins.
        QTest::newRow("never narrower than the box") << 100 << 300 << 0 << 1919 << 300;
        // From column 1800 to 1919 inclusive there are 120 columns, fewer than the 170 wanted.
        QTest::newRow("cut at the screen's edge") << 100 << 150 << 1800 << 1919 << 120;
        // 1750 + 170 is 1920, so the last column used is 1919 and nothing is cut. An error of one
        // in the limit would show here.
        QTest::newRow("ending on the last column") << 100 << 150 << 1750 << 1919 << 170;
    }
    void fontListWidth()
    {
        QFETCH(int, widestName);
        QFETCH(int, boxWidth);
        QFETCH(int, listLeft);
        QFETCH(int, screenRight);
        QFETCH(int, width);
        // Bar and edge widths are the same for each row, and the sums in the data function count
        // on 16 and 2.
        FontListMeasures measures;
        measures.widestName = widestName;
        measures.scrollBarWidth = 16;
        measures.edgeWidth = 2;
        measures.boxWidth = boxWidth;
        measures.listLeft = listLeft;
        measures.screenRight = screenRight;
        QCOMPARE(FontListWidth(measures), width);
    }
};

// Widgets need a QApplication, which this main creates before it runs the slots.
QTEST_MAIN(GuiControlsTest)
#include "GuiControlsTest.moc"
