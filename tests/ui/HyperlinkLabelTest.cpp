// The link label: its colours before and after a click (painted pixels),
// the hand cursor, the click that opens its target, a press that leaves
// the label opening nothing, and markup in its text shown as written.
#include "FakeDesktopServices.h"

#include "gui/HyperlinkLabel.h"
#include "gui/QtColour.h"

#include <QImage>
#include <QTest>

using namespace lmx;

namespace {

// Whether the painted label has a pixel of exactly `colour` (the underline
// is drawn solid in the text's colour).
bool Paints(HyperlinkLabel &label, Colour colour)
{
    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = ToQColor(colour).rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == wanted)
                return true;
        }
    }
    return false;
}

} // namespace

class HyperlinkLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void clickOpensTheTargetAndShowsVisited()
    {
        FakeDesktopServices desktop;
        HyperlinkLabel label(QStringLiteral("brenholt.example"));
        label.SetTarget(QStringLiteral("https://brenholt.example/"));
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(label.font().underline());
        QVERIFY(!label.Visited());
        QVERIFY(Paints(label, 0xAC450D));
        QVERIFY(!Paints(label, 0x663399));

        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(desktop.opened, QStringList{QStringLiteral("https://brenholt.example/")});
        QVERIFY(label.Visited());
        QVERIFY(Paints(label, 0x663399));
        QVERIFY(!Paints(label, 0xAC450D));
        QCOMPARE(label.text(), QStringLiteral("brenholt.example"));

        // It stays visited, and every click opens again.
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(desktop.opened.size(), 2);
        QVERIFY(Paints(label, 0x663399));
    }

    void onlyAWholeLeftClickOpens()
    {
        FakeDesktopServices desktop;
        HyperlinkLabel label(QStringLiteral("support@brenholt.example"));
        label.SetTarget(QStringLiteral("mailto:support@brenholt.example"));
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QTest::mousePress(&label, Qt::LeftButton);
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(label.width() + 20, 2));
        QTest::mouseClick(&label, Qt::RightButton);
        QVERIFY(desktop.opened.isEmpty());
        QVERIFY(!label.Visited());
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(desktop.opened, QStringList{QStringLiteral("mailto:support@brenholt.example")});
    }

    // A text with tags is shown with its tags: the label is as wide as the
    // whole text, which rich text would have cut to "bold".
    void markupIsShownAsWritten()
    {
        const QString text = QStringLiteral("<b>bold</b> &amp; <a href=\"x\">y</a>");
        HyperlinkLabel label(text);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.text(), text);
        QVERIFY(label.sizeHint().width() >= label.fontMetrics().horizontalAdvance(text));
    }
};

QTEST_MAIN(HyperlinkLabelTest)
#include "HyperlinkLabelTest.moc"
