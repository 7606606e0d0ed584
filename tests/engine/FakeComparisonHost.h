// A plain comparison window for action tests: the counters of ChildFrame,
// over one job, with a log of how often the views were asked to show a row.
#pragma once

#include "src/engine/job/ComparisonHost.h"
#include "src/engine/job/ComparisonJob.h"

#include <algorithm>
#include <array>

namespace lmx::test {

class FakeComparisonHost : public ComparisonHost
{
public:
    explicit FakeComparisonHost(ComparisonJob &job)
        : job(job)
        , differenceCount(job.CountDifferences())
    {}

    Versions NewVersion(int side) override { return {++actionCounter, version[side]}; }
    void SetVersion(int side, std::uint16_t value) override { version[side] = value; }
    int CountDifferences(int first, int last) const override
    {
        return job.CountDifferences(first, last);
    }
    void AdjustDifferenceCount(int delta) override { differenceCount += delta; }
    void SetCurrentRow(int row) override
    {
        if (job.ItemCount() > 0)
            currentRow = std::min(row, job.ItemCount() - 1);
    }
    int CurrentSide() const override { return currentSide; }
    void SetCurrentSide(int side) override { currentSide = side; }
    void ShowCurrentRow() override { ++shows; }

    ComparisonJob &job;
    std::uint16_t actionCounter = 0;
    std::array<std::uint16_t, SideCount> version{};
    int differenceCount = 0;
    int currentRow = 0;
    int currentSide = 0;
    int shows = 0;
};

} // namespace lmx::test
