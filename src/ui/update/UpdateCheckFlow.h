// The update check as the windows run it: the checker's worker from
// start-up to shutdown, and the command that asks for a check, shows the
// modal progress dialog until the answer, then the answer: the offer, "no
// update" (2201) or "the check failed" (2200).  Closing the progress dialog
// early drops that answer; the next command starts a new check.  Nothing
// connects anywhere without the command.
//
// The answer is shown only after the checker's lock is released (the
// worker would otherwise wait for the user's dialog to wait for its own
// mutex), and the download address is opened only when it is an http or
// https address.  User-interface thread only.
#pragma once

#include "src/engine/update/UpdateChecker.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace lmx {

class UpdateProgressDialog;

class UpdateCheckFlow : public QObject
{
    Q_OBJECT
public:
    explicit UpdateCheckFlow(UpdateCheckerTimings timings = {});
    // Stops the worker (see Stop).
    ~UpdateCheckFlow() override;

    // Starts the worker for `server` ("HOST" or "HOST:PORT"); false when it
    // could not be started.
    bool Start(const rare::String &server);
    // Waits for a running check to end (at most one receive time-out per
    // receive), then ends the worker.
    void Stop();

    // The update-check command: returns once the progress dialog has closed
    // and the answer, if any, has been shown.
    void CheckNow(QWidget *parent);

    // The progress dialog while it is shown, else null.
    QDialog *ProgressDialog() const;
    rare::String Server() const { return checker_->Server(); }

protected:
    void customEvent(QEvent *event) override;

private:
    class PostingSink;

    void OnCheckDone();
    static void Show(QWidget *parent, const UpdateCheckReport &report);

    std::unique_ptr<PostingSink> sink_;
    std::unique_ptr<UpdateChecker> checker_;
    QPointer<UpdateProgressDialog> progress_;
    // The answer taken while the progress dialog was open, shown once the
    // dialog has closed.
    std::optional<UpdateCheckReport> answer_;
};

} // namespace lmx
