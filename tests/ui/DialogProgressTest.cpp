// The progress dialog of the folder operations: shown only once an
// operation lasts 500 ms, application-modal, titled by its string, over the
// real total, and Cancel makes the operation's next advance answer stop.
#include "src/ui/folder/DialogProgress.h"
#include "src/platform/ResourceBundle.h"

#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>

using namespace lmx;

namespace {

// Drives the dialog by a hand-set clock: the lambda reads `now`, so half a second passes without
// any waiting. It captures `this`, so a fixture has to stay where it was built.
struct Fixture
{
    Fixture()
        : progress(&owner, [this] { return now; })
    {
        owner.show();
    }
    // Time passes, then the operation advances by `amount`.
    bool AdvanceAfter(std::int64_t ms, std::int64_t amount)
    {
        // The clock moves first, so this advance is already judged at the new time.
        now += ms;
        return progress.Advance(amount);
    }

    // Members are destroyed in reverse order, so `progress` goes before the owner widget it was
    // given and the clock it reads.
    std::int64_t now = 1000;
    QWidget owner;
    DialogProgress progress;
};

} // namespace

class DialogProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")), 0);
    }

    void shownAfterHalfASecond()
    {
        Fixture f;
        f.progress.Begin(2119, {ProgressTotal::Unit::Bytes, 1000});
        QVERIFY(f.progress.Running());
        QProgressDialog *dialog = f.progress.Dialog();
        QVERIFY(dialog);
        QVERIFY(f.AdvanceAfter(100, 100));
        // 100 + 399 = 499 ms is one short of the threshold; the single millisecond below reaches
        // 500, and that is enough.
        QVERIFY(f.AdvanceAfter(399, 100));
        QVERIFY2(!dialog->isVisible(), "an operation shorter than 500 ms shows nothing");
        QVERIFY(f.AdvanceAfter(1, 100));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Copying"));
        QCOMPARE(dialog->labelText(), QStringLiteral("Copying"));
        QCOMPARE(dialog->maximum(), 1000);
        // Advances made while the dialog was still hidden count too: 100 + 100 + 100 = 300.
        QCOMPARE(dialog->value(), 300);
        // Past the total (the entries changed meanwhile): the bar stays full.
        QVERIFY(f.AdvanceAfter(50, 5000));
        QCOMPARE(dialog->value(), 1000);
        f.progress.End();
        QVERIFY(!f.progress.Running());
        QVERIFY(!f.progress.Dialog());
    }

    void titles_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("title");
        QTest::newRow("backing up") << 2116 << "Backing up";
        QTest::newRow("restoring") << 2117 << "Restoring";
        QTest::newRow("deleting") << 2118 << "Deleting";
        QTest::newRow("copying") << 2119 << "Copying";
    }
    void titles()
    {
        QFETCH(int, id);
        QFETCH(QString, title);
        Fixture f;
        f.progress.Begin(id, {ProgressTotal::Unit::Entries, 3});
        // Begin alone sets the title; the clock has not moved, so the dialog need not be visible.
        QCOMPARE(f.progress.Dialog()->windowTitle(), title);
        f.progress.End();
    }

    void largeTotalsInProportion()
    {
        Fixture f;
        // Widened before the shift, because 50 << 30 = 53,687,091,200 overflows a 32-bit int. The
        // bar's maximum is an int as well, so the dialog counts in MaximumSteps instead of bytes.
        const std::int64_t total = std::int64_t(50) << 30; // 50 GiB
        f.progress.Begin(2119, {ProgressTotal::Unit::Bytes, total});
        QCOMPARE(f.progress.Dialog()->maximum(), DialogProgress::MaximumSteps);
        QVERIFY(f.AdvanceAfter(600, total / 4));
        QCOMPARE(f.progress.Dialog()->value(), DialogProgress::MaximumSteps / 4);
        f.progress.End();
    }

    void nothingToCountShowsTheBusyBar()
    {
        Fixture f;
        f.progress.Begin(2118, {ProgressTotal::Unit::Bytes, 0});
        // A QProgressDialog whose minimum and maximum are both 0 shows a busy indicator instead of
        // a percentage.
        QCOMPARE(f.progress.Dialog()->maximum(), 0);
        // Advancing by nothing still has to check the clock, or an operation without a total would
        // never show.
        QVERIFY(f.AdvanceAfter(600, 0));
        QVERIFY(f.progress.Dialog()->isVisible());
        f.progress.End();
    }

    void cancelStopsTheOperation()
    {
        Fixture f;
        f.progress.Begin(2119, {ProgressTotal::Unit::Bytes, 1000});
        QVERIFY(f.AdvanceAfter(600, 10));
        QProgressDialog *dialog = f.progress.Dialog();
        QVERIFY(dialog->isVisible());
        QPushButton *cancel = dialog->findChild<QPushButton *>();
        QVERIFY(cancel);
        // The click is delivered synchronously, so the very next advance can see it; 600 ms had to
        // pass first to make the button visible.
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY2(!f.AdvanceAfter(50, 10), "the advance after Cancel answers stop");
        // The stop is lasting: it holds for further advances until End and a new Begin.
        QVERIFY(!f.AdvanceAfter(50, 10));
        f.progress.End();
        // The next operation starts afresh.
        f.progress.Begin(2117, {ProgressTotal::Unit::Bytes, 1000});
        QVERIFY(f.AdvanceAfter(600, 10));
        f.progress.End();
    }
};

QTEST_MAIN(DialogProgressTest)
#include "DialogProgressTest.moc"
