// The update check as the user sees it, against a service on 127.0.0.1:
// the progress dialog, then the offer, "no update" or "the check failed";
// OK of the offer opens the download address, Cancel nothing; a progress
// dialog closed early shows nothing; no connection without the command.
#include "FakeDesktopServices.h"
#include "FakePrompts.h"
#include "LoopbackServer.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/update/UpdateOfferText.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/update/UpdateCheckFlow.h"
#include "src/ui/update/UpdateDialog.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace lmx;
using lmxtest::LoopbackServer;

Q_DECLARE_METATYPE(LoopbackServer::Behaviour)
Q_DECLARE_METATYPE(lmx::Prompts::Icon)

namespace {

const std::string Offer = "HTTP/1.0 404 Not Found\r\nServer: test\r\n\r\n"
                          "InternalVersion=5\r\nDisplayVersion=2.0 beta\r\nReleaseDate=030212\r\n"
                          "DownloadSize=1536\r\n"
                          "DownloadUrl=https://brenholt.example/get/lorrimax-2.0.tar.gz\r\n"
                          "Description=What is new:\\n<b>faster</b> & smaller\r\n";

// Short waits: a receive time-out that a test can sit out, and a worker
// that wakes often, so that a check it should not make would show.
const UpdateCheckerTimings Quick{400, 10};

QString Text(int id)
{
    return ToQString(rare::LoadResString(id));
}

// A flow started on `server`, with the waits above.
struct StartedFlow
{
    explicit StartedFlow(const std::string &server)
        : flow(Quick)
    {
        started = flow.Start(rare::String(server.c_str()));
    }
    UpdateCheckFlow flow;
    bool started = false;
};

// Closes the progress dialog of `flow` as the user would, once it shows.
void CloseProgressSoon(UpdateCheckFlow &flow)
{
    QTimer::singleShot(20, [&flow] {
        if (QDialog *progress = flow.ProgressDialog())
            progress->reject();
    });
}

} // namespace

class UpdateCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")), 0);
    }

    void offerOpensTheAddressOnlyOnOk_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void offerOpensTheAddressOnlyOnOk()
    {
        QFETCH(bool, ok);
        LoopbackServer server(LoopbackServer::Behaviour::Answer, Offer);
        StartedFlow started(server.Address());
        QVERIFY(started.started);
        FakePrompts prompts;
        prompts.answers.push_back(ok ? QMessageBox::Ok : QMessageBox::Cancel);
        FakeDesktopServices desktop;

        started.flow.CheckNow(nullptr);
        QVERIFY(!started.flow.ProgressDialog());
        QCOMPARE(int(prompts.asked.size()), 1);
        QCOMPARE(prompts.asked[0].kind, FakePrompts::Kind::UpdateOffer);
        const QStringList lines = prompts.asked[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 8); // six lines, the description's two, the final break
        QCOMPARE(lines[0], Text(StrUpdateVersionLabel) + QStringLiteral(" 2.0 beta"));
        // The date in the user's short form, as the engine writes it.
        UpdateInfo info;
        QCOMPARE(ParseUpdateResponse(rare::String(Offer.c_str()), info), UpdateAvailable);
        QCOMPARE(prompts.asked[0].text, ToQString(UpdateOfferText(info)));
        QVERIFY2(lines[1].startsWith(Text(StrUpdateDateLabel) + QLatin1Char(' ')),
                 qPrintable(lines[1]));
        QCOMPARE(lines[2], Text(StrUpdateSizeLabel) + QStringLiteral(" 1.50 MB"));
        QCOMPARE(lines[3], Text(StrUpdateDownloadPrompt));
        QCOMPARE(lines[4], QString());
        QCOMPARE(lines[5], QStringLiteral("What is new:"));
        QCOMPARE(lines[6], QStringLiteral("<b>faster</b> & smaller"));
        QCOMPARE(lines[7], QString());
        QCOMPARE(desktop.opened, ok ? QStringList{QStringLiteral(
                                          "https://brenholt.example/get/lorrimax-2.0.tar.gz")}
                                    : QStringList());
        QCOMPARE(server.Connections(), 1);
    }

    void answersWithoutAnOfferAreMessages_data()
    {
        QTest::addColumn<LoopbackServer::Behaviour>("behaviour");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("message");
        QTest::addColumn<Prompts::Icon>("icon");
        const Prompts::Icon info = Prompts::Icon::Information;
        const Prompts::Icon error = Prompts::Icon::Error;
        QTest::newRow("no update") << LoopbackServer::Behaviour::Answer
                                   << QByteArray("HTTP/1.0 404 Not Found\r\n\r\nNo update\r\n")
                                   << int(StrNoUpdateAvailable) << info;
        // A malformed answer is not the network's failure.
        QTest::newRow("short garbage")
            << LoopbackServer::Behaviour::Answer << QByteArray("\x01\x02<html>garbage")
            << int(StrNoUpdateAvailable) << info;
        QTest::newRow("endless garbage") << LoopbackServer::Behaviour::Endless << QByteArray()
                                         << int(StrUpdateCheckFailed) << error;
        QTest::newRow("reset") << LoopbackServer::Behaviour::Reset << QByteArray()
                               << int(StrUpdateCheckFailed) << error;
    }
    void answersWithoutAnOfferAreMessages()
    {
        QFETCH(LoopbackServer::Behaviour, behaviour);
        QFETCH(QByteArray, answer);
        QFETCH(int, message);
        QFETCH(Prompts::Icon, icon);
        LoopbackServer server(behaviour, answer.toStdString());
        StartedFlow started(server.Address());
        FakePrompts prompts;
        FakeDesktopServices desktop;
        started.flow.CheckNow(nullptr);
        QCOMPARE(prompts.Texts(), QStringList{Text(message)});
        QCOMPARE(prompts.asked[0].icon, icon);
        QVERIFY(desktop.opened.isEmpty());
    }

    void refusedPortIsAFailedCheck()
    {
        StartedFlow started("127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()));
        FakePrompts prompts;
        started.flow.CheckNow(nullptr);
        QCOMPARE(prompts.Texts(), QStringList{Text(StrUpdateCheckFailed)});
        QCOMPARE(prompts.asked[0].icon, Prompts::Icon::Error);
    }

    // The user closes the progress dialog before the answer: nothing is
    // shown, not even when the answer comes later; the next command asks
    // again and shows its answer.
    void progressClosedEarlyShowsNothing()
    {
        LoopbackServer server(LoopbackServer::Behaviour::Silent);
        StartedFlow started(server.Address());
        FakePrompts prompts;
        CloseProgressSoon(started.flow);
        QElapsedTimer clock;
        clock.start();
        started.flow.CheckNow(nullptr);
        QVERIFY2(clock.elapsed() < Quick.receiveTimeoutMs, "the command waited for the answer");
        QVERIFY(prompts.asked.empty());
        // The silent service makes the check fail after the time-out; its
        // late answer is dropped.
        QTest::qWait(Quick.receiveTimeoutMs + 300);
        QVERIFY(prompts.asked.empty());
        QCOMPARE(server.Connections(), 1);

        started.flow.CheckNow(nullptr);
        QCOMPARE(server.Connections(), 2);
        QCOMPARE(prompts.Texts(), QStringList{Text(StrUpdateCheckFailed)});
    }

    // Many wake-ups of the worker, no command: no connection, no message.
    void noConnectionWithoutTheCommand()
    {
        LoopbackServer server(LoopbackServer::Behaviour::Answer, Offer);
        StartedFlow started(server.Address());
        FakePrompts prompts;
        QTest::qWait(20 * Quick.wakeIntervalMs);
        QCOMPARE(server.Connections(), 0);
        QVERIFY(prompts.asked.empty());
    }

    // Quitting during a check waits for it, but no longer than the receive
    // time-out.
    void stopDuringACheckWaitsAtMostTheTimeOut()
    {
        LoopbackServer server(LoopbackServer::Behaviour::Silent);
        StartedFlow started(server.Address());
        FakePrompts prompts;
        CloseProgressSoon(started.flow);
        started.flow.CheckNow(nullptr);
        QElapsedTimer clock;
        clock.start();
        started.flow.Stop();
        QVERIFY2(clock.elapsed() <= Quick.receiveTimeoutMs + 1000,
                 qPrintable(QString::number(clock.elapsed())));
    }

    // The offer's dialog shows the service's text as it stands, on white.
    void offerDialogShowsPlainTextOnWhite()
    {
        const QString text = QStringLiteral("Version: 2\n\n<b>bold</b> &amp; <a href=x>link</a>\n");
        UpdateDialog dialog(text);
        QCOMPARE(dialog.TextBox()->toPlainText(), text);
        QVERIFY(dialog.TextBox()->isReadOnly());
        QCOMPARE(dialog.TextBox()->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(dialog.windowTitle(), Text(StrUpdateOfferTitle));
    }
};

QTEST_MAIN(UpdateCheckTest)
#include "UpdateCheckTest.moc"
