#include "src/ui/shell/CompletionRelay.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <chrono>

namespace lmx {

namespace {

const QEvent::Type CompareDoneType = static_cast<QEvent::Type>(QEvent::registerEventType());

// Owns the finished job until the relay takes it out; destroyed with the job
// when it is never delivered.
class CompareDoneEvent : public QEvent
{
public:
    CompareDoneEvent(QPointer<QObject> window, StartToken token, std::unique_ptr<ComparisonJob> job,
                     ResultCode code)
        : QEvent(CompareDoneType)
        , window(std::move(window))
        , token(token)
        , job(std::move(job))
        , code(code)
    {}

    QPointer<QObject> window;
    StartToken token;
    std::unique_ptr<ComparisonJob> job;
    ResultCode code;
};

} // namespace

// Lives on the worker from the start to the worker's end.  The QPointer is
// made on the user-interface thread and only copied here; it is read only
// where the event is delivered.
class CompletionRelay::Sink : public CompletionSink
{
public:
    Sink(CompletionRelay &relay, QObject *window, StartToken token)
        : relay_(relay)
        , window_(window)
        , token_(token)
    {}
    ~Sink() override { relay_.SinkEnded(); }

    void ComparisonDone(std::unique_ptr<ComparisonJob> job, ResultCode code) override
    {
        QCoreApplication::postEvent(&relay_,
                                    new CompareDoneEvent(window_, token_, std::move(job), code));
    }

private:
    CompletionRelay &relay_;
    const QPointer<QObject> window_;
    const StartToken token_;
};

CompletionRelay::CompletionRelay(QObject *parent)
    : QObject(parent)
{}

CompletionRelay::~CompletionRelay() = default;

std::unique_ptr<CompletionSink> CompletionRelay::SinkFor(QObject *window, StartToken token)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++running_;
    }
    return std::make_unique<Sink>(*this, window, token);
}

void CompletionRelay::SinkEnded()
{
    std::lock_guard<std::mutex> lock(mutex_);
    --running_;
    ended_.notify_all();
}

int CompletionRelay::RunningWorkers() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

bool CompletionRelay::WaitForWorkers(int milliseconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return ended_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [this] { return running_ == 0; });
}

void CompletionRelay::customEvent(QEvent *event)
{
    if (event->type() != CompareDoneType)
        return QObject::customEvent(event);
    auto *done = static_cast<CompareDoneEvent *>(event);
    if (auto *target = dynamic_cast<CompletionTarget *>(done->window.data()))
        target->ComparisonDone(done->token, std::move(done->job), done->code);
    // Otherwise the job goes with the event.
}

} // namespace lmx
