#include "src/ui/folder/DialogProgress.h"

#include "rare/Resources.h"
#include "src/platform/QtString.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>
#include <climits>

namespace lmx {

namespace {

// How often an operation lets the event loop run.
constexpr std::int64_t PumpEveryMs = 20;

} // namespace

DialogProgress::DialogProgress(QWidget *owner, Clock clock)
    : owner_(owner)
    , clock_(std::move(clock))
{
    if (!clock_) {
        elapsed_.start();
        clock_ = [this] { return elapsed_.elapsed(); };
    }
}

DialogProgress::~DialogProgress()
{
    delete dialog_;
}

QProgressDialog *DialogProgress::Dialog() const
{
    return dialog_;
}

void DialogProgress::Begin(int titleId, const ProgressTotal &total)
{
    // A dialog of its own for every operation: a dialog once shown runs the
    // event loop for all input on every value, even hidden again.
    delete dialog_;
    dialog_ = new QProgressDialog(owner_);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // The dialog shows when this progress says so, never by its own
    // estimate or timer.
    dialog_->setMinimumDuration(INT_MAX);
    QObject::connect(dialog_, &QProgressDialog::canceled, dialog_, [this] { cancelled_ = true; });
    const QString title = ToQString(rare::LoadResString(titleId));
    dialog_->setWindowTitle(title);
    dialog_->setLabelText(title);
    total_ = std::max<std::int64_t>(total.amount, 0);
    done_ = 0;
    // A total of nothing shows the busy bar.
    dialog_->setRange(0, total_ == 0 ? 0 : Steps(total_));
    begun_ = lastPump_ = clock_();
    running_ = true;
    cancelled_ = false;
}

bool DialogProgress::Advance(std::int64_t amount)
{
    if (!running_)
        return true;
    done_ += std::max<std::int64_t>(amount, 0);
    const std::int64_t now = clock_();
    const bool show = !dialog_->isVisible() && now - begun_ >= ShowAfterMs;
    if (show)
        dialog_->show();
    if (show || now - lastPump_ >= PumpEveryMs) {
        lastPump_ = now;
        // Only a shown dialog takes values: its setValue runs the event loop.
        if (dialog_->isVisible() && total_ > 0)
            dialog_->setValue(Steps(done_));
        Pump();
    }
    return !cancelled_;
}

void DialogProgress::End()
{
    running_ = false;
    delete dialog_;
}

int DialogProgress::Steps(std::int64_t done) const
{
    const std::int64_t clamped = std::min(done, total_);
    if (total_ <= MaximumSteps)
        return static_cast<int>(clamped);
    return static_cast<int>(static_cast<double>(clamped) / static_cast<double>(total_) *
                            MaximumSteps);
}

void DialogProgress::Pump()
{
    // Before the dialog shows, the user's input waits: it would reach the
    // windows whose rows the operation is changing.
    QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
}

} // namespace lmx
