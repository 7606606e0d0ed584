// The windows' start-up and shutdown.
#include "FakePrompts.h"
#include "UiTestSupport.h"

#include "src/engine/job/ComparisonJob.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/ChildFrame.h"
#include "src/ui/shell/MainFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>

#include <atomic>

using namespace lmx;

namespace {

// A comparison that runs until it is cancelled.
class UntilCancelledJob : public ComparisonJob
{
public:
    UntilCancelledJob()
        : ComparisonJob(ComparisonSettings())
    {}
    // Looks for the cancel request every 5 milliseconds and has no other way out, so a shutdown
    // that failed to cancel it would leave the worker running.
    ResultCode Run() override
    {
        while (!CancelRequested())
            QThread::msleep(5);
        return ResultCode::Cancelled;
    }
};

// Keeps the result code the worker hands over.
class CodeSink : public CompletionSink
{
public:
    explicit CodeSink(std::atomic<int> &code)
        : code_(code)
    {}
    // Takes ownership of the finished job and lets it go; only the code is kept.
    void ComparisonDone(std::unique_ptr<ComparisonJob>, ResultCode code) override
    {
        code_ = static_cast<int>(code);
    }

private:
    // Refers to the test's own variable, so the code can still be read once the sink is gone. It
    // is atomic because the worker and the test may be on different threads, and it must outlive
    // the sink.
    std::atomic<int> &code_;
};

} // namespace

class ApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void aMissingBundleEndsWithTheFixedBox()
    {
        QTemporaryDir empty;
        ScratchProfile profile(empty.path());
        FakePrompts prompts;
        Application application(profile.Folders());
        // Start gives an exit code when the program must end, and an empty optional when it may go
        // on.
        QCOMPARE(application.Start({}), std::optional<int>(1));
        QVERIFY(application.Frame() == nullptr);
        QCOMPARE(prompts.asked.size(), std::size_t(1));
        QCOMPARE(prompts.asked[0].icon, Prompts::Icon::Error);
        // The wording cannot come from the bundle, as the box reports that very bundle missing.
        const QStringList lines = prompts.asked[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[0], QStringLiteral("Could not find \"lorrimax-resources.rcc\""));
        QCOMPARE(lines[3], QStringLiteral("Please re-install Lorrimax and try again. "));
        // This line is checked by its form alone: angle brackets around something with an @ in it.
        QVERIFY(lines[6].startsWith('<') && lines[6].endsWith('>') && lines[6].contains('@'));
        QCOMPARE(lines[8], QStringLiteral("Sorry for the inconvenience."));
        // Nothing was written: no profile beside the product key.
        QVERIFY(!profile.ProfileText().contains("[Settings]"));
    }

    void startsWithAnEmptyFileWindow()
    {
        StartedApplication run;
        QVERIFY(run.started);
        MainFrame *frame = run.application->Frame();
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->Children().size(), std::size_t(1));
        QCOMPARE(frame->ActiveChild()->FrameKind(), ChildFrame::Kind::File);
        // Off when no paths are given; the test with two files expects it on.
        QVERIFY(!LiveSettings().CloseWhenIdentical());
        QVERIFY(run.prompts.asked.empty());
        QVERIFY(!LiveSettings().FontFace().IsEmpty()); // the first installed fixed face
        QVERIFY(SharedIconCache() != nullptr);
    }

    void twoFilesOpenTheirComparison()
    {
        QTemporaryDir dir;
        // Both files are left empty, so they are identical.
        for (const char *name : {"left.txt", "right.txt"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        WindowsArguments arguments;
        // The missing path stands between the two good ones: dropping it must still leave left.txt
        // and right.txt as the pair.
        arguments.paths = {dir.filePath("left.txt").toStdString(), "missing.txt",
                           dir.filePath("right.txt").toStdString()};
        arguments.unknownSwitches = {"--tab-stop=2"};
        StartedApplication run(arguments);
        QVERIFY(run.started);
        const QStringList texts = run.prompts.Texts();
        // The order counts too: the unknown switch is reported before the missing file.
        QCOMPARE(texts.size(), 2); // 2120 for the switch, 2121 for the missing file
        QVERIFY(texts[0].contains(QLatin1String("--tab-stop=2")));
        QVERIFY(texts[1].contains(QLatin1String("missing.txt")));
        ChildFrame *child = run.application->Frame()->ActiveChild();
        QVERIFY(child);
        QCOMPARE(child->Title(), QStringLiteral("left.txt - right.txt"));
        QVERIFY(LiveSettings().CloseWhenIdentical());
    }

    void shutdownCancelsTheRunningComparisons()
    {
        // Started by no window, so that closing the windows does not stop it.
        std::atomic<int> code{-1};
        StartedApplication run;
        QVERIFY(run.started);
        StartComparison(std::make_unique<UntilCancelledJob>(), std::make_unique<CodeSink>(code));
        run.started = false;
        // A worker left running would end the process here with status 7.
        QCOMPARE(run.application->Shutdown(7), 7);
        // By the time Shutdown returns, the worker has stopped and delivered its result, so no
        // waiting is needed here.
        QCOMPARE(code.load(), static_cast<int>(ResultCode::Cancelled));
        QVERIFY(SharedIconCache() == nullptr);
    }

    void shutdownSavesTheSettingsAndPlacement()
    {
        ScratchProfile profile;
        {
            FakePrompts prompts;
            Application application(profile.Folders());
            QVERIFY(!application.Start({}).has_value());
            LiveSettings().SetViewTabs(false);
            // The window is closed before Shutdown, in the order of a normal exit.
            QVERIFY(application.Frame()->close());
            QCOMPARE(application.Shutdown(0), 0);
        }
        const QByteArray text = profile.ProfileText();
        QVERIFY(text.contains("ViewTabs=false"));
        // Nine integers each followed by a comma and then a tenth, with an opening quote allowed:
        // 0,1,-1,-1,-1,-1,10,20,800,600 would match.
        QVERIFY(QRegularExpression(QStringLiteral("MainFrame=\"?(-?\\d+,){9}-?\\d+"))
                    .match(QString::fromUtf8(text))
                    .hasMatch());
        // The next start reads them back.
        FakePrompts prompts;
        Application again(profile.Folders());
        QVERIFY(!again.Start({}).has_value());
        QVERIFY(!LiveSettings().ViewTabs());
        // The live settings are reached through a free function and not through the application
        // object, so the default is put back before the last save.
        LiveSettings().SetViewTabs(true);
        again.Shutdown(0);
    }
};

// Supplies main and the application object that widgets need, and runs the private slots as tests.
// The include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
