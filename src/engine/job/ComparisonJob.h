// The common base of comparison jobs and of their result rows, the hand-over
// of a finished job, and the navigation over result rows.
#pragma once

#include "rare/CancelFlag.h"
#include "rare/String.h"
#include "src/engine/job/ComparisonSettings.h"
#include "src/engine/job/ResultCode.h"
#include "src/engine/job/RowKind.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace lmx {

// Merge state bits of ResultItem::flags, per side.
namespace RowFlag {
constexpr std::uint8_t Removed = 0x01;      // the side shows no line
constexpr std::uint8_t OtherLine = 0x02;    // the side shows the other side's line
constexpr std::uint8_t OwnLineEqual = 0x04; // shows its own line after being made equal
constexpr std::uint8_t Copied = 0x08;
constexpr std::uint8_t Moved = 0x10;
constexpr std::uint8_t InsertedEmpty = 0x20;
} // namespace RowFlag

// The common base of the result rows of text and folder comparisons.
//
// Rows come by the tens of millions, so the base has no virtual table: a row
// deleted through a ResultItem pointer is destroyed as the type its family
// names (a destroying delete), and the derived types add no virtual
// functions.  Each derived type passes its family to the base.
class ResultItem
{
public:
    // What a row is, for destroying it as that type.
    enum class Family : std::uint8_t { Item, Text, Folder };

    ResultItem() = default;
    explicit ResultItem(RowKind k)
        : kind(k)
    {}
    ResultItem(const ResultItem &) = default;
    ResultItem &operator=(const ResultItem &) = default;
    ~ResultItem() = default;

    // A text row's memory comes from TextRowSlot, any other from the heap.
    static void *operator new(std::size_t size);
    // Destroys and frees the row as its family's type.
    void operator delete(ResultItem *item, std::destroying_delete_t);

    Family RowFamily() const { return family_; }

    // Exchanges the side 0 and side 2 entries of the per-side fields and
    // turns RightOnly into LeftOnly and back; other kinds stay.
    void SwapResultSides();

    RowKind kind = RowKind::Same;

protected:
    ResultItem(Family family, RowKind k)
        : kind(k)
        , family_(family)
    {}

private:
    Family family_ = Family::Item;

public:
    std::array<std::uint8_t, SideCount> flags{};            // RowFlag bits
    std::array<std::uint16_t, SideCount> version{};         // stamp of the side's last edit
    std::array<std::uint16_t, SideCount> baselineVersion{}; // stamp of the side's last save
};

// Beside the derived types: the destroyers of their families, and the text
// rows' slabs (a slot when `size` is a text row's and slabs are in use, else
// null).
void DestroyTextRow(ResultItem *row);
void DestroyFolderItem(ResultItem *item);
void *TextRowSlot(std::size_t size);

// True when the row belongs to a difference: its kind is neither Same nor
// Removed.
bool IsDifference(const ResultItem &item);

// A maximal run of adjacent rows of one kind (not necessarily a parser block).
struct BlockExtent
{
    std::uint32_t first = 0; // index of the first row
    std::uint32_t last = 0;  // index of the last row (inclusive)
    const ResultItem *firstItem = nullptr;
    const ResultItem *lastItem = nullptr;
    RowKind kind = RowKind::Same;

    friend bool operator==(const BlockExtent &a, const BlockExtent &b)
    {
        return a.first == b.first && a.last == b.last && a.kind == b.kind;
    }
};

class ComparisonJob;

// Receives a finished job.  Called once per started job, on the job's worker
// thread, as the worker's last act: from then on the job belongs to the sink
// and the worker touches neither again (the sink is destroyed right after on
// the worker thread).
//
// The windows implement it by posting an event that owns the job to a
// long-lived object on the user-interface thread; that object hands the job
// to its window when the window still exists (a QPointer check) and deletes
// it otherwise, so a window that went away is never touched and nothing
// leaks.  Tests implement it with a condition variable.
class CompletionSink
{
public:
    virtual ~CompletionSink() = default;
    virtual void ComparisonDone(std::unique_ptr<ComparisonJob> job, ResultCode code) = 0;
};

// The common base of the text and folder comparison jobs.  A job is created
// on the window's thread with a copy of the settings, then started with
// StartComparison; until the sink receives it only its worker touches it,
// afterwards only the thread that received it.  No locks are needed.
class ComparisonJob
{
public:
    explicit ComparisonJob(const ComparisonSettings &settings);
    ComparisonJob(const ComparisonJob &) = delete;
    ComparisonJob &operator=(const ComparisonJob &) = delete;
    // Destroys every row through its virtual destructor.
    virtual ~ComparisonJob();

    // Exchanges the sides of every row, then the paths of sides 0 and 2.
    virtual void SwapSides();

    // The thread body: does the whole comparison on the calling thread and
    // answers its result code.  Called once, by the worker.  Stops early,
    // answering Cancelled, once the cancel request is made.
    virtual ResultCode Run() = 0;

    // The job's cancel request, shared by the worker and whoever may stop
    // it (StartComparison answers a copy); made with the job.
    const std::shared_ptr<rare::CancelFlag> &CancelRequest() const { return cancel_; }
    bool CancelRequested() const { return cancel_->IsRequested(); }

    int ItemCount() const { return static_cast<int>(items.size()); }
    // The row at index, or null when index is not a row.
    ResultItem *ItemAt(int index) const;

    // The run of equal kind containing row index; index must be a row.
    // Walks the whole run, which may be every row of the model.
    BlockExtent BlockExtentAt(int index) const;
    // The same run walked no further than rows from..to (widened to include
    // index, clamped to the rows): what a painter of those rows needs,
    // however long the run.  An end that meets the window may go on beyond it.
    BlockExtent BlockExtentWithin(int index, int from, int to) const;
    // The difference before, after or nearest to the block of row index.
    // Every one answers nothing when there is no row at all.  With
    // wrapAround the search continues at the other end of the rows.
    std::optional<BlockExtent> PreviousDifference(int index, bool wrapAround) const;
    std::optional<BlockExtent> NextDifference(int index, bool wrapAround) const;
    std::optional<BlockExtent> NearestDifference(int index, bool wrapAround) const;

    // Number of difference blocks over rows first..last (inclusive, clamped
    // to the rows): walking the rows with the previous kind starting as
    // Same, every row whose kind differs from the previous one and is
    // neither Same nor Removed starts a block.
    int CountDifferences(int first, int last) const;
    // The same over all rows.
    int CountDifferences() const { return CountDifferences(0, ItemCount() - 1); }

    const ComparisonSettings &Settings() const { return settings_; }

    std::array<rare::String, SideCount> paths; // sides 0 and 2; side 1 empty
    std::vector<std::unique_ptr<ResultItem>> items;

private:
    ComparisonSettings settings_;
    std::shared_ptr<rare::CancelFlag> cancel_;
};

// Runs job->Run() on a worker thread of its own and hands the job with its
// result code to `sink` at the end: Cancelled whenever the cancel request
// was made before the hand-over.  The worker owns job and sink until then;
// nothing waits for it, and it ends by itself.  Answers the job's cancel
// request, for the window that may stop it (closing, recomparing).
std::shared_ptr<rare::CancelFlag> StartComparison(std::unique_ptr<ComparisonJob> job,
                                                  std::unique_ptr<CompletionSink> sink);

// Requests the cancel of every comparison whose worker has not ended yet
// (quitting).  Any thread.
void CancelAllComparisons();

// Waits up to `milliseconds` for every comparison worker to end (sink
// called and destroyed); true when none runs any more.  Any thread but a
// worker's own (its sink must not wait for itself).
bool WaitForComparisons(int milliseconds);

} // namespace lmx
