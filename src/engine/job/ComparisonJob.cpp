/*
 * Answers questions about the rows of a comparison in blocks, a block being a run of neighbouring
 * rows of one kind, and runs comparisons on worker threads. Navigation and counting read the kinds
 * from the rows at every call, so there is no index to keep up to date. StartComparison registers
 * the job's cancel request, the worker runs the job and hands it to the sink, and only then does
 * the request leave the shared list. CancelAllComparisons and WaitForComparisons both work on that
 * list.
 */
#include "src/engine/job/ComparisonJob.h"

#include "rare/Report.h"
#include "rare/Thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <utility>

namespace lmx {

// The kind names a side too, so a one-sided row must change it together with its per-side fields,
// or it would claim the wrong side.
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

void *ResultItem::operator new(std::size_t size)
{
    // A null slot means the size is not one the text row storage serves, and the general heap
    // takes over.
    if (void *slot = TextRowSlot(size))
        return slot;
    return ::operator new(size);
}

// A destroying delete runs while the object is still alive, so family_ can be read here to choose
// the matching destructor and storage. Each branch must therefore end the object's life itself.
void ResultItem::operator delete(ResultItem *item, std::destroying_delete_t)
{
    switch (item->family_) {
    case Family::Text:
        DestroyTextRow(item);
        return;
    case Family::Folder:
        DestroyFolderItem(item);
        return;
    case Family::Item:
        break;
    }
    item->~ResultItem();
    ::operator delete(item);
}

bool IsDifference(const ResultItem &item)
{
    return item.kind != RowKind::Same && item.kind != RowKind::Removed;
}

ComparisonJob::ComparisonJob(const ComparisonSettings &settings)
    : settings_(settings)
    , cancel_(std::make_shared<rare::CancelFlag>())
{}

ComparisonJob::~ComparisonJob() = default;

void ComparisonJob::SwapSides()
{
    // This swaps only the base part of each row; fields that a derived row adds need the derived
    // job's own SwapSides.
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
    // The clamps make from <= index <= to, so the block always contains index. The index itself
    // must be a valid row, as it is used unchecked.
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
    // The direction of the step decides the end test, so a start already beyond `to` reads no row.
    // Callers rely on this at the first and last row.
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
    // The search starts outside the current block: with a block of rows 4..6 it reads 3 down to 0,
    // then, when wrapping, from the last row down to 7.
    int found = FindDifference(items, static_cast<int>(here.first) - 1, 0, -1);
    if (found < 0 && wrapAround)
        found = FindDifference(items, ItemCount() - 1, static_cast<int>(here.last) + 1, -1);
    if (found >= 0)
        return BlockExtentAt(found);
    // No other difference was found, so a difference block answers with itself.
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
    // A block found by wrapping lies on the wrong side of index and so fails this test. From row
    // 10, a previous block ending at 7 is 3 away and a next one starting at 12 is 2 away, so the
    // next wins; a tie goes to the previous.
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
    // Starting from Same makes a block cut off by `first` count as one. Adjacent blocks of
    // different kinds count separately: LeftOnly, LeftOnly, RightOnly, Same, RightOnly gives 3.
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

// The cancel requests of the workers that have not ended, for quitting.
// Never destroyed: a worker may still end while the process exits.
struct RunningWorkers
{
    std::mutex mutex;
    std::condition_variable ended;
    // Shared ownership keeps each flag valid for CancelAllComparisons even after the sink has
    // destroyed the job.
    std::vector<std::shared_ptr<rare::CancelFlag>> requests;

    static RunningWorkers &Get()
    {
        static RunningWorkers *const running = new RunningWorkers;
        return *running;
    }

    void Add(const std::shared_ptr<rare::CancelFlag> &request)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        requests.push_back(request);
    }

    void Remove(const rare::CancelFlag *request)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto found = std::find_if(requests.begin(), requests.end(),
                                        [request](const auto &r) { return r.get() == request; });
        if (found != requests.end())
            requests.erase(found);
        ended.notify_all();
    }
};

// What a comparison worker owns until it hands the job over.
struct ComparisonWork
{
    std::unique_ptr<ComparisonJob> job;
    std::unique_ptr<CompletionSink> sink;
};

int ComparisonThread(void *argument)
{
    std::unique_ptr<ComparisonWork> work(static_cast<ComparisonWork *>(argument));
    // The job is gone from `work` after the hand-over, so the address is taken now. The list still
    // owns the flag, so the address stays unique until Remove.
    const rare::CancelFlag *request = work->job->CancelRequest().get();
    ResultCode code = work->job->Run();
    // A request that came too late to stop the work still ends it as
    // cancelled: whoever asked has stopped waiting for the rows.
    if (work->job->CancelRequested())
        code = ResultCode::Cancelled;
    // The hand-over: from here on the job is the sink's.
    work->sink->ComparisonDone(std::move(work->job), code);
    // The sink is destroyed before the request is removed, so once WaitForComparisons sees an
    // empty list no worker still holds one.
    work.reset();
    RunningWorkers::Get().Remove(request);
    return 0;
}

} // namespace

std::shared_ptr<rare::CancelFlag> StartComparison(std::unique_ptr<ComparisonJob> job,
                                                  std::unique_ptr<CompletionSink> sink)
{
    std::shared_ptr<rare::CancelFlag> request = job->CancelRequest();
    // Registering before the thread starts ensures that a worker which ends at once finds its
    // request to remove, and that a cancel of all cannot miss it.
    RunningWorkers::Get().Add(request);
    auto work = std::make_unique<ComparisonWork>(ComparisonWork{std::move(job), std::move(sink)});
    // The handle is dropped at once: a resumed thread runs on by itself.
    rare::ThreadHandle handle;
    if (!rare::StartThread(handle, ComparisonThread, work.get()) || !rare::ResumeThread(handle))
        LMX_FATAL("cannot start a comparison thread");
    // The worker may have deleted the work already; release only forgets the pointer and does not
    // touch the object.
    work.release(); // the worker owns it now
    return request;
}

void CancelAllComparisons()
{
    RunningWorkers &running = RunningWorkers::Get();
    const std::lock_guard<std::mutex> lock(running.mutex);
    // This only raises the flags and does not wait; each worker removes its own request when it
    // ends.
    for (const auto &request : running.requests)
        request->Request();
}

bool WaitForComparisons(int milliseconds)
{
    RunningWorkers &running = RunningWorkers::Get();
    std::unique_lock<std::mutex> lock(running.mutex);
    // The condition is tested under the lock before any waiting, so the answer is true at once
    // when nothing runs, and false if workers remain when the time is up.
    return running.ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&running] { return running.requests.empty(); });
}

} // namespace lmx
