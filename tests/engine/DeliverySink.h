// A completion sink for tests: what the worker handed over, and when.
#pragma once

#include "src/engine/job/ComparisonJob.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace lmx::test {

// What the sink saw, guarded for the handing-over thread.
struct Delivery
{
    std::mutex mutex;
    std::condition_variable done;
    std::unique_ptr<ComparisonJob> job;
    ResultCode code = ResultCode::Done;
    std::thread::id deliveredOn;
    std::chrono::steady_clock::time_point deliveredAt;

    // The job, once handed over (null after `timeout`).
    std::unique_ptr<ComparisonJob>
    Wait(std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait_for(lock, timeout, [this] { return job != nullptr; });
        return std::move(job);
    }
};

class DeliverySink : public CompletionSink
{
public:
    explicit DeliverySink(Delivery &delivery)
        : delivery_(delivery)
    {}
    void ComparisonDone(std::unique_ptr<ComparisonJob> job, ResultCode code) override
    {
        std::lock_guard<std::mutex> lock(delivery_.mutex);
        delivery_.code = code;
        delivery_.deliveredOn = std::this_thread::get_id();
        delivery_.deliveredAt = std::chrono::steady_clock::now();
        delivery_.job = std::move(job);
        delivery_.done.notify_all();
    }

private:
    Delivery &delivery_;
};

} // namespace lmx::test
