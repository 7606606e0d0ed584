// Finished jobs reach their window on the user-interface thread only while
// the window exists and only for its latest start; every other job is
// destroyed, none leaks.
#include "TestJobs.h"

#include "src/platform/ResourceBundle.h"
#include "src/ui/shell/CompletionRelay.h"
#include "src/ui/text/FileFrame.h"

#include <QPointer>
#include <QTest>

using namespace lmx;

namespace {

// Starts `job` for `frame` through the relay, as the windows do.
StartToken StartFor(FileFrame &frame, CompletionRelay &relay, std::unique_ptr<ComparisonJob> job)
{
    return frame.Session().Start(std::move(job),
                                 [&](StartToken token) { return relay.SinkFor(&frame, token); });
}

} // namespace

class CompletionRelayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")), 0);
    }

    void theLatestStartIsAdopted()
    {
        CompletionRelay relay;
        FileFrame frame;
        std::atomic<int> destroyed = 0;
        std::promise<void> firstGate;
        StartFor(frame, relay,
                 std::make_unique<TestJob>(std::initializer_list<RowKind>{RowKind::Same},
                                           &destroyed, firstGate.get_future().share()));
        // A second start while the first still runs: only its job counts.
        StartFor(frame, relay,
                 std::make_unique<TestJob>(
                     std::initializer_list<RowKind>{RowKind::Different, RowKind::Same}));
        firstGate.set_value();
        QVERIFY(relay.WaitForWorkers(5000));
        QTRY_VERIFY(frame.Session().Job() != nullptr);
        QCOMPARE(frame.Session().Job()->ItemCount(), 2);
        QCOMPARE(frame.Session().DifferenceCount(), 1);
        QTRY_COMPARE(destroyed.load(), 1); // the first start's job
        QCOMPARE(frame.Session().State(), ComparisonState::Compared);
    }

    void aClosedWindowIsNeverTouched()
    {
        CompletionRelay relay;
        std::atomic<int> destroyed = 0;
        std::promise<void> gate;
        auto *frame = new FileFrame;
        QPointer<FileFrame> watch(frame);
        StartFor(*frame, relay,
                 std::make_unique<TestJob>(std::initializer_list<RowKind>{}, &destroyed,
                                           gate.get_future().share()));
        delete frame;
        gate.set_value();
        QVERIFY(relay.WaitForWorkers(5000));
        QTRY_COMPARE(destroyed.load(), 1);
        QVERIFY(watch.isNull());
    }

    void anUndeliveredEventDestroysItsJob()
    {
        std::atomic<int> destroyed = 0;
        FileFrame frame;
        {
            CompletionRelay relay;
            StartFor(frame, relay,
                     std::make_unique<TestJob>(std::initializer_list<RowKind>{}, &destroyed));
            QVERIFY(relay.WaitForWorkers(5000));
            QCOMPARE(destroyed.load(), 0); // in the posted event
            // The relay goes before the event loop ran: Qt drops its events.
        }
        QCOMPARE(destroyed.load(), 1);
        QVERIFY(frame.Session().Job() == nullptr);
        QCOMPARE(frame.Session().State(), ComparisonState::Comparing);
    }

    void theWaitForWorkersIsBounded()
    {
        CompletionRelay relay;
        FileFrame frame;
        std::promise<void> gate;
        StartFor(frame, relay,
                 std::make_unique<TestJob>(std::initializer_list<RowKind>{}, nullptr,
                                           gate.get_future().share()));
        QCOMPARE(relay.RunningWorkers(), 1);
        QVERIFY(!relay.WaitForWorkers(50));
        gate.set_value();
        QVERIFY(relay.WaitForWorkers(5000));
        QCOMPARE(relay.RunningWorkers(), 0);
        QTRY_VERIFY(frame.Session().Job() != nullptr);
    }
};

QTEST_MAIN(CompletionRelayTest)
#include "CompletionRelayTest.moc"
