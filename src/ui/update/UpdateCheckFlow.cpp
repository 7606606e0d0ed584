/*
 * Carries the end of a check from the worker thread to the user-interface thread and turns it into
 * at most one message for the user. CheckNow asks the checker, then waits in the progress dialog's
 * own event loop. The posted event is handled in that loop: OnCheckDone fetches the report, keeps
 * it in answer_ and accepts the dialog, after which CheckNow resumes and shows it. progress_ tells
 * whether a command is waiting; without one the report is dropped.
 */
#include "src/ui/update/UpdateCheckFlow.h"

#include "rare/DesktopServices.h"
#include "rare/Resources.h"
#include "src/engine/update/UpdateOfferText.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/Prompts.h"
#include "src/ui/update/UpdateDialog.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

#include <vector>

namespace lmx {

namespace {

const QEvent::Type CheckDoneType = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

// Called on the worker while it holds the checker's mutex: it only posts.
class UpdateCheckFlow::PostingSink : public UpdateCheckSink
{
public:
    explicit PostingSink(QObject &receiver)
        : receiver_(receiver)
    {}
    void CheckDone() override
    {
        // postEvent may be called from any thread and takes ownership of the event. The receiver's
        // thread handles it later, so OnCheckDone does not run inside this call.
        QCoreApplication::postEvent(&receiver_, new QEvent(CheckDoneType));
    }

private:
    QObject &receiver_;
};

// sink_ is declared before checker_, so it exists when the checker is given it and is destroyed
// after the checker.
UpdateCheckFlow::UpdateCheckFlow(UpdateCheckerTimings timings)
    : sink_(std::make_unique<PostingSink>(*this))
    , checker_(std::make_unique<UpdateChecker>(*sink_, timings))
{}

UpdateCheckFlow::~UpdateCheckFlow()
{
    Stop();
}

bool UpdateCheckFlow::Start(const rare::String &server)
{
    // The windows' command line has already taken its "srv=" argument.
    std::vector<rare::String> noArguments;
    return checker_->Start(noArguments, server);
}

void UpdateCheckFlow::Stop()
{
    checker_->Stop();
}

QDialog *UpdateCheckFlow::ProgressDialog() const
{
    return progress_.data();
}

void UpdateCheckFlow::CheckNow(QWidget *parent)
{
    // The progress dialog is modal, so a second command cannot come while
    // it is open; a nested loop might still try.
    if (progress_)
        return;
    // A quick answer cannot be missed by asking first: its event waits in the queue until exec
    // runs the event loop, and progress_ is set by then.
    checker_->CheckNow();
    UpdateProgressDialog dialog(parent);
    progress_ = &dialog;
    dialog.exec();
    progress_ = nullptr;
    // The exchange empties answer_ before Show opens another modal dialog, so the same report
    // cannot be shown twice.
    if (const std::optional<UpdateCheckReport> answer = std::exchange(answer_, std::nullopt))
        Show(parent, *answer);
}

void UpdateCheckFlow::customEvent(QEvent *event)
{
    if (event->type() == CheckDoneType)
        OnCheckDone();
    else
        QObject::customEvent(event);
}

void UpdateCheckFlow::OnCheckDone()
{
    const bool open = progress_ && progress_->isVisible();
    UpdateCheckReport report = checker_->OnCheckDone(open);
    if (report.kind == UpdateCheckReport::ShowNothing || !progress_)
        return;
    // Stored before accept, which ends the exec that CheckNow is waiting in.
    answer_ = std::move(report);
    progress_->accept();
}

void UpdateCheckFlow::Show(QWidget *parent, const UpdateCheckReport &report)
{
    switch (report.kind) {
    case UpdateCheckReport::ShowUpdate:
        if (ThePrompts().OfferUpdate(parent, ToQString(UpdateOfferText(report.info))) &&
            IsWebAddress(report.info.downloadUrl))
            rare::OpenDocument(report.info.downloadUrl);
        break;
    case UpdateCheckReport::ShowNoUpdate:
        ThePrompts().Inform(parent, ToQString(rare::LoadResString(report.messageId)),
                            Prompts::Icon::Information);
        break;
    case UpdateCheckReport::ShowCheckFailed:
        ThePrompts().Inform(parent, ToQString(rare::LoadResString(report.messageId)),
                            Prompts::Icon::Error);
        break;
    case UpdateCheckReport::ShowNothing:
        break;
    }
}

} // namespace lmx
