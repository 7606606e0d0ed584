// The commands of the Help menu as the application runs them: the manual's
// pages from the installation folder when they are there, else on line; the
// web pages; the About box with its links; the application icon.
#include "FakeDesktopServices.h"
#include "FakePrompts.h"
#include "UiTestSupport.h"

#include "gui/HyperlinkLabel.h"
#include "rare/FileSystem.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/shell/AboutBox.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/MainFrame.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QUrl>

using namespace lmx;

namespace {

QString Text(int id)
{
    return ToQString(rare::LoadResString(id));
}

} // namespace

class HelpAndAboutTest : public QObject
{
    Q_OBJECT

private slots:
    // An installation folder of its own, with the bundle and a manual that
    // has the contents page only: that page opens from the folder, the
    // others on line.
    void helpPagesOpenTheLocalCopyWhenThereIsOne()
    {
        QTemporaryDir install;
        QVERIFY(QFile::copy(BuiltBinFolder() + QStringLiteral("/lorrimax-resources.rcc"),
                            install.filePath(QStringLiteral("lorrimax-resources.rcc"))));
        QVERIFY(QDir(install.path()).mkdir(QStringLiteral("manual")));
        QFile index(install.filePath(QStringLiteral("manual/index.html")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.close();

        ScratchProfile profile(install.path());
        Application application(profile.Folders());
        QVERIFY(!application.Start({}).has_value());
        FakeDesktopServices desktop;
        const QString online = Text(StrProductHomeUrl) + QStringLiteral("manual/");
        const struct
        {
            int command;
            QString opened;
        } cases[] = {
            {ID_HELP_CONTENTS,
             QUrl::fromLocalFile(install.filePath(QStringLiteral("manual/index.html"))).toString()},
            {ID_HELP_SUPPORT, online + QStringLiteral("support.html")},
            {ID_HELP_FEEDBACK, online + QStringLiteral("feedback.html")},
            {ID_PRODUCT_WEB_PAGE, Text(StrProductHomeUrl)},
            {ID_MAKER_WEB_SITE, Text(StrMakerHomeUrl)},
        };
        for (const auto &c : cases) {
            desktop.opened.clear();
            QVERIFY2(application.CommandSet()->Execute(c.command),
                     qPrintable(QString::number(c.command)));
            QCOMPARE(desktop.opened, QStringList{c.opened});
        }
        QVERIFY(application.CommandSet()->StateOf(ID_CHECK_FOR_UPDATES).enabled);
        QVERIFY(application.CommandSet()->StateOf(ID_APP_ABOUT).enabled);
        application.Shutdown(0);
    }

    // The build tree's installation folder has the whole manual.
    void buildTreeHasTheManual()
    {
        for (const char *page : {"index.html", "support.html", "feedback.html"})
            QVERIFY2(
                QFile::exists(BuiltBinFolder() + QStringLiteral("/manual/") + QLatin1String(page)),
                page);
    }

    void aboutBoxLinksToTheMakerAndSupport()
    {
        QCOMPARE(LoadResourcesFrom(BuiltBinFolder() + QStringLiteral("/lorrimax-resources.rcc")),
                 0);
        AboutBox about;
        QCOMPARE(about.windowTitle(), Text(StrAboutTitle));
        QCOMPARE(about.Title()->text(), Text(StrMainFrameTitle));
        QVERIFY(about.Title()->font().bold());
        QCOMPARE(about.MakerLink()->Target(), Text(StrMakerHomeUrl));
        QCOMPARE(about.SupportLink()->Target(),
                 QStringLiteral("mailto:") + Text(StrSupportAddress));
        bool versionShown = false;
        for (const QLabel *label : about.findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue; // the icon
            QCOMPARE(label->textFormat(), Qt::PlainText);
            versionShown |= label->text().contains(QLatin1String(LMX_VERSION));
        }
        QVERIFY(versionShown);

        FakeDesktopServices desktop;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(about.SupportLink(), Qt::LeftButton);
        QCOMPARE(desktop.opened, QStringList{about.SupportLink()->Target()});
    }

    void windowsShowTheApplicationIcon()
    {
        StartedApplication started;
        QVERIFY(started.started);
        const QIcon icon = QApplication::windowIcon();
        for (const int size : {16, 32, 48, 256})
            QCOMPARE(icon.pixmap(size, size).size(), QSize(size, size));
        // The icon's own drawing: a dark outline pixel at the back page's
        // top left, not the placeholder of a missing file.
        const QImage image = icon.pixmap(256, 256).toImage();
        QVERIFY(qAlpha(image.pixel(16, 40)) == 255);
        QCOMPARE(started.application->Frame()->windowIcon().pixmap(32, 32).toImage(),
                 icon.pixmap(32, 32).toImage());
    }
};

QTEST_MAIN(HelpAndAboutTest)
#include "HelpAndAboutTest.moc"
