// The progress of the folder actions' file operations in a progress
// dialog with a Cancel button.
//
// The operations run on the user-interface thread; the progress keeps the
// windows alive while they run.  Until the dialog shows (an operation that
// lasts ShowAfterMs), each advance lets the event loop handle everything
// but the user's input (painting, timers, posted events), so no click or
// key can reach a window whose rows the operation is changing; once shown,
// the dialog is application-modal and takes the input itself, Cancel
// included.  The windows still refuse to close meanwhile (a close may come
// from outside, as at a logout): see Running().
#pragma once

#include "src/engine/folder/FileOperations.h"

#include <QElapsedTimer>
#include <QPointer>

#include <cstdint>
#include <functional>

class QProgressDialog;
class QWidget;

namespace lmx {

class DialogProgress : public OperationProgress
{
public:
    static constexpr int ShowAfterMs = 500;
    // The dialog's scale: a total above it is shown in proportion.
    static constexpr int MaximumSteps = 100000;

    // Milliseconds from some fixed start; the tests give their own clock.
    using Clock = std::function<std::int64_t()>;

    // The dialog is placed over `owner` (borrowed; may be null) and made
    // on the first Begin.
    explicit DialogProgress(QWidget *owner, Clock clock = {});
    ~DialogProgress() override;

    // The dialog titled by string `titleId`, over `total`; shown once the
    // operation has lasted ShowAfterMs.
    void Begin(int titleId, const ProgressTotal &total) override;
    // Moves the bar on and lets the event loop run; false once the user
    // pressed Cancel (or closed the dialog) during this operation.
    bool Advance(std::int64_t amount) override;
    void End() override;

    // Whether an operation is between its Begin and its End.
    bool Running() const { return running_; }
    // The dialog, once made (the tests look at it).
    QProgressDialog *Dialog() const;

private:
    // The bar's value for `done` of the total.
    int Steps(std::int64_t done) const;
    void Pump();

    QPointer<QWidget> owner_;
    Clock clock_;
    QElapsedTimer elapsed_; // the default clock
    // A child of the owner, deleted with it or by the destructor.
    QPointer<QProgressDialog> dialog_;
    std::int64_t total_ = 0;
    std::int64_t done_ = 0;
    std::int64_t begun_ = 0;
    std::int64_t lastPump_ = 0;
    bool running_ = false;
    bool cancelled_ = false;
};

} // namespace lmx
