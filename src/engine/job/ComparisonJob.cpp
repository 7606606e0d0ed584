#include "src/engine/job/ComparisonJob.h"

#include "rare/Report.h"
#include "rare/Thread.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace lmx {

void ResultItem::SwapResultSides()
{
    std::swap(flags[LeftSide], flags[RightSide]);
    std::swap(version[LeftSide], version[RightSide]);
    std::swap(baselineVersion[LeftSide], baselineVersion[RightSide]);
    if (kind == RowKind::RightOnly)
        kind = RowKind::LeftOnly;
    else if (kind == RowKind::LeftOnly)
        kind = RowKind::RightOnly;
}

bool IsDifference(const ResultItem &item)
{
    return item.kind != RowKind::Same && item.kind != RowKind::Removed;
}

ComparisonJob::ComparisonJob(const ComparisonSettings &settings)
    : settings_(settings)
{}

ComparisonJob::~ComparisonJob() = default;

void ComparisonJob::SwapSides()
{
    for (auto &item : items)
        item->SwapResultSides();
    std::swap(paths[LeftSide], paths[RightSide]);
}

ResultItem *ComparisonJob::ItemAt(int index) const
{
    if (index < 0 || index >= ItemCount())
        return nullptr;
    return items[index].get();
}

BlockExtent ComparisonJob::BlockExtentAt(int index) const
{
    return BlockExtentWithin(index, 0, ItemCount() - 1);
}

BlockExtent ComparisonJob::BlockExtentWithin(int index, int from, int to) const
{
    from = std::clamp(from, 0, index);
    to = std::clamp(to, index, ItemCount() - 1);
    const RowKind kind = items[index]->kind;
    int first = index;
    while (first > from && items[first - 1]->kind == kind)
        --first;
    int last = index;
    while (last < to && items[last + 1]->kind == kind)
        ++last;
    return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last), items[first].get(),
            items[last].get(), kind};
}

namespace {

// The first difference in rows from, from + step, ... up to and including
// to; -1 when there is none (or the range is empty in that direction).
int FindDifference(const std::vector<std::unique_ptr<ResultItem>> &items, int from, int to,
                   int step)
{
    for (int n = from; step > 0 ? n <= to : n >= to; n += step) {
        if (IsDifference(*items[n]))
            return n;
    }
    return -1;
}

} // namespace

std::optional<BlockExtent> ComparisonJob::PreviousDifference(int index, bool wrapAround) const
{
    if (!ItemAt(index))
        return std::nullopt;
    const BlockExtent here = BlockExtentAt(index);
    int found = FindDifference(items, static_cast<int>(here.first) - 1, 0, -1);
    if (found < 0 && wrapAround)
        found = FindDifference(items, ItemCount() - 1, static_cast<int>(here.last) + 1, -1);
    if (found >= 0)
        return BlockExtentAt(found);
    if (IsDifference(*items[index]))
        return here;
    return std::nullopt;
}

std::optional<BlockExtent> ComparisonJob::NextDifference(int index, bool wrapAround) const
{
    if (!ItemAt(index))
        return std::nullopt;
    const BlockExtent here = BlockExtentAt(index);
    int found = FindDifference(items, static_cast<int>(here.last) + 1, ItemCount() - 1, 1);
    if (found < 0 && wrapAround)
        found = FindDifference(items, 0, static_cast<int>(here.first) - 1, 1);
    if (found >= 0)
        return BlockExtentAt(found);
    if (IsDifference(*items[index]))
        return here;
    return std::nullopt;
}

std::optional<BlockExtent> ComparisonJob::NearestDifference(int index, bool wrapAround) const
{
    if (index < 0 || items.empty())
        return std::nullopt;
    if (index >= ItemCount())
        index = ItemCount() - 1;
    if (items[index]->kind != RowKind::Same)
        return BlockExtentAt(index);

    // Blocks reached only by wrapping around count as infinitely far.
    constexpr long long Far = std::numeric_limits<long long>::max();
    const std::optional<BlockExtent> previous = PreviousDifference(index, wrapAround);
    const std::optional<BlockExtent> next = NextDifference(index, wrapAround);
    const long long toPrevious = previous && previous->last < static_cast<std::uint32_t>(index)
                                     ? static_cast<long long>(index) - previous->last
                                     : Far;
    const long long toNext = next && next->first > static_cast<std::uint32_t>(index)
                                 ? static_cast<long long>(next->first) - index
                                 : Far;
    if (toPrevious == Far && toNext == Far)
        return std::nullopt;
    return toPrevious <= toNext ? previous : next;
}

int ComparisonJob::CountDifferences(int first, int last) const
{
    if (first < 0)
        first = 0;
    if (last >= ItemCount())
        last = ItemCount() - 1;
    int count = 0;
    RowKind previous = RowKind::Same;
    for (int n = first; n <= last; ++n) {
        const RowKind kind = items[n]->kind;
        if (kind != previous && IsDifference(*items[n]))
            ++count;
        previous = kind;
    }
    return count;
}

namespace {

// What a comparison worker owns until it hands the job over.
struct ComparisonWork
{
    std::unique_ptr<ComparisonJob> job;
    std::unique_ptr<CompletionSink> sink;
};

int ComparisonThread(void *argument)
{
    const std::unique_ptr<ComparisonWork> work(static_cast<ComparisonWork *>(argument));
    const ResultCode code = work->job->Run();
    // The hand-over: from here on the job is the sink's.
    work->sink->ComparisonDone(std::move(work->job), code);
    return 0;
}

} // namespace

void StartComparison(std::unique_ptr<ComparisonJob> job, std::unique_ptr<CompletionSink> sink)
{
    auto work = std::make_unique<ComparisonWork>(ComparisonWork{std::move(job), std::move(sink)});
    // The handle is dropped at once: a resumed thread runs on by itself.
    rare::ThreadHandle handle;
    if (!rare::StartThread(handle, ComparisonThread, work.get()) || !rare::ResumeThread(handle))
        LMX_FATAL("cannot start a comparison thread");
    work.release(); // the worker owns it now
}

} // namespace lmx
