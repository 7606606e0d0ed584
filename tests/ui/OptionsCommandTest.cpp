// The options command (32797) in the running windows: where it is offered,
// the modal dialog over the main window, the redraw after Apply and OK, and
// the repaint of the comparison windows when the colours change.
#include "FakePrompts.h"
#include "UiTestSupport.h"

#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"
#include "src/ui/options/OptionsDialog.h"
#include "src/ui/shell/ColourEvents.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/text/FileFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <functional>

using namespace lmx;

namespace {

// A file window that counts how often its pane is laid out again.
class CountingFrame : public FileFrame
{
public:
    void LayoutPane() override { ++layouts; }
    int layouts = 0;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

} // namespace

class OptionsCommandTest : public QObject
{
    Q_OBJECT

private:
    // A started application with no window open (the start opens one).
    std::unique_ptr<StartedApplication> Start()
    {
        auto run = std::make_unique<StartedApplication>();
        if (!run->started)
            return nullptr;
        for (QMdiSubWindow *window : run->application->Frame()->Area()->subWindowList())
            delete window;
        run->application->CommandSet()->UpdateNow();
        return run;
    }

    // Runs the command; `inside` gets the modal dialog while it is open and
    // ends it.
    static bool RunWithDialog(StartedApplication &run,
                              const std::function<void(OptionsDialog &)> &inside)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<OptionsDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            inside(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        return run.application->CommandSet()->Execute(ID_OPTIONS) && seen;
    }

private slots:
    void offeredByComparisonWindows()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = run->application->Frame();
        QAction *options = run->application->CommandSet()->Action(ID_OPTIONS);
        QVERIFY(frame->ToolBar()->actions().contains(options));
        QVERIFY(!options->isEnabled()); // no comparison window
        frame->NewFolderComparison();
        run->application->CommandSet()->UpdateNow();
        QVERIFY(options->isEnabled());
    }

    void okWritesTheLiveSettingsAndLaysOut()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = run->application->Frame();
        auto *child = static_cast<CountingFrame *>(frame->AddChild(new CountingFrame));
        const int before = child->layouts;
        const int tabStop = LiveSettings().TabStop() == 8 ? 2 : 8;
        QVERIFY(RunWithDialog(*run, [&](OptionsDialog &dialog) {
            QCOMPARE(dialog.parentWidget(), frame);
            QVERIFY(dialog.isModal());
            auto *list = dialog.Tabs()->widget(2)->findChild<QComboBox *>("1021");
            list->setCurrentIndex(tabStop - 1);
            emit list->activated(tabStop - 1);
            dialog.ApplyButton()->click(); // Apply: one redraw
            QCOMPARE(child->layouts, before + 1);
            dialog.accept(); // OK: another
        }));
        QCOMPARE(LiveSettings().TabStop(), tabStop);
        QCOMPARE(child->layouts, before + 2);
        // Saved at the end of the run, so the choice survives a restart.
        run->application->Shutdown(0);
        run->started = false;
        QVERIFY(run->profile.ProfileText().contains("TabStop=" + QByteArray::number(tabStop)));
    }

    void cancelLaysNothingOut()
    {
        auto run = Start();
        QVERIFY(run);
        auto *child =
            static_cast<CountingFrame *>(run->application->Frame()->AddChild(new CountingFrame));
        const int before = child->layouts;
        const bool ignoreCase = LiveSettings().IgnoreCase();
        QVERIFY(RunWithDialog(*run, [&](OptionsDialog &dialog) {
            dialog.Tabs()->widget(0)->findChild<QAbstractButton *>("1020")->click();
            dialog.reject();
        }));
        QCOMPARE(LiveSettings().IgnoreCase(), ignoreCase);
        QCOMPARE(child->layouts, before);
    }

    // Every comparison window repaints when the colours change, the ones
    // behind the active window too.
    void colourChangeRepaintsEveryWindow()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *frame = run->application->Frame();
        LiveSettings().SetMaximizeChildren(false);
        ChildFrame *first = frame->NewFileComparison();
        ChildFrame *second = frame->NewFolderComparison();
        std::vector<std::unique_ptr<PaintCounter>> counters;
        for (ChildFrame *child : {first, second}) {
            auto *inner = new QWidget(child);
            inner->setGeometry(0, 0, 50, 50);
            inner->show();
            counters.push_back(std::make_unique<PaintCounter>());
            inner->installEventFilter(counters.back().get());
        }
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QApplication::processEvents();
        for (auto &counter : counters)
            counter->paints = 0;
        ColourEvents::Instance().NotifyColoursChanged();
        QTRY_VERIFY(counters[0]->paints > 0 && counters[1]->paints > 0);
    }
};

QTEST_MAIN(OptionsCommandTest)
#include "OptionsCommandTest.moc"
