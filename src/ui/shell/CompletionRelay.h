// Hands finished comparisons from their workers to their windows.
//
// A worker ends by giving its job to the sink that SinkFor made; the sink
// posts an event owning the job to the relay, a long-lived object of the
// user-interface thread.  There the relay hands the job, with the start
// token it was started under, to its window only when the window still
// exists (a QPointer taken when the job started); otherwise it destroys the
// job.  The window's session then adopts only the job of its latest start
// and destroys any other.  A window that closed or started again meanwhile
// is thus never handed a stale job, and no job leaks: an event that is
// never delivered (the application ends first) destroys its job with
// itself.
#pragma once

#include "src/engine/job/ComparisonJob.h"
#include "src/engine/session/ComparisonSession.h"

#include <QObject>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace lmx {

// What the relay hands a finished job to: a comparison window.
class CompletionTarget
{
public:
    virtual ~CompletionTarget() = default;
    // The job of start `token` and its result code; the window owns the job
    // from here on (and destroys it unless `token` is its latest start).
    virtual void ComparisonDone(StartToken token, std::unique_ptr<ComparisonJob> job,
                                ResultCode code) = 0;
};

class CompletionRelay : public QObject
{
    Q_OBJECT
public:
    explicit CompletionRelay(QObject *parent = nullptr);
    // The relay must outlive every sink it made: the application keeps it
    // until the workers have ended (WaitForComparisons: a worker destroys
    // its sink before it counts as ended) or the process ends.
    ~CompletionRelay() override;

    // The sink for the job that `window` (a QObject that is a
    // CompletionTarget) starts under `token`.
    std::unique_ptr<CompletionSink> SinkFor(QObject *window, StartToken token);

    // Sinks made and not yet destroyed: workers that have not ended.
    int RunningWorkers() const;
    // Waits until no worker runs, at most `milliseconds`; answers whether
    // none runs.
    bool WaitForWorkers(int milliseconds);

protected:
    void customEvent(QEvent *event) override;

private:
    class Sink;
    friend class Sink;
    void SinkEnded();

    mutable std::mutex mutex_;
    std::condition_variable ended_;
    int running_ = 0;
};

} // namespace lmx
