// Comparison jobs for the window tests: rows of chosen kinds, a run that
// waits for a gate, and a count of destroyed jobs.
#pragma once

#include "src/engine/job/ComparisonJob.h"

#include <atomic>
#include <future>
#include <initializer_list>

namespace lmx {

class TestJob : public ComparisonJob
{
public:
    // `kinds` become the rows; Run waits for `gate` when it is valid.
    explicit TestJob(std::initializer_list<RowKind> kinds = {},
                     std::atomic<int> *destroyed = nullptr,
                     std::shared_future<void> gate = std::shared_future<void>())
        : ComparisonJob(ComparisonSettings())
        , destroyed_(destroyed)
        , gate_(std::move(gate))
    {
        for (const RowKind kind : kinds)
            items.push_back(std::make_unique<ResultItem>(kind));
        paths[0] = u"/left";
        paths[2] = u"/right";
    }
    ~TestJob() override
    {
        if (destroyed_)
            ++*destroyed_;
    }
    ResultCode Run() override
    {
        if (gate_.valid())
            gate_.wait();
        return ResultCode::Done;
    }

private:
    std::atomic<int> *destroyed_;
    std::shared_future<void> gate_;
};

} // namespace lmx
