/*
 * Moves a group of rows into a job's model and back out. held_ owns the rows while they are
 * outside; rows_ keeps plain pointers to them, so versions can be set whoever owns them. inModel_
 * turns a repeated Insert or Erase into a no-op.
 */
#include "src/engine/edit/HeldRows.h"

#include <algorithm>

namespace lmx {

HeldRows::HeldRows(ComparisonHost &host, TextComparisonJob &job, int side, int position,
                   std::vector<std::unique_ptr<TextRow>> rows)
    : host_(host)
    , job_(job)
    , side_(side)
    , position_(std::clamp(position, 0, job.ItemCount()))
{
    for (std::unique_ptr<TextRow> &row : rows) {
        if (!row)
            continue;
        rows_.push_back(row.get());
        held_.push_back(std::move(row));
    }
}

// Takes in one neighbour on each side, within the model's bounds: position 5 with 3 rows inserted
// covers rows 4 to 8, with none rows 4 and 5. An empty model gives 0.
int HeldRows::CountAround(int inserted) const
{
    const int first = std::max(position_ - 1, 0);
    const int last = std::min(position_ + inserted, job_.ItemCount() - 1);
    return first <= last ? host_.CountDifferences(first, last) : 0;
}

void HeldRows::AdjustDifferenceCount(int delta)
{
    if (delta != 0)
        host_.AdjustDifferenceCount(delta);
}

void HeldRows::Insert(std::uint16_t version)
{
    if (inModel_)
        return;
    // Must be counted before the rows go in; the later count spans the same neighbours, so the
    // difference is the change.
    const int before = CountAround(0);
    for (TextRow *row : rows_)
        row->version[side_] = version;
    InsertRows(job_, position_, std::move(held_));
    held_.clear();
    inModel_ = true;
    job_.NumberLines();
    AdjustDifferenceCount(CountAround(Count()) - before);
    host_.SetVersion(side_, version);
    host_.SetCurrentSide(side_);
    host_.SetCurrentRow(position_);
    host_.ShowCurrentRow();
}

void HeldRows::Erase(std::uint16_t version)
{
    if (!inModel_)
        return;
    const int before = CountAround(Count());
    for (TextRow *row : rows_)
        row->version[side_] = 0;
    held_ = EraseRows(job_, position_, Count());
    inModel_ = false;
    job_.NumberLines();
    AdjustDifferenceCount(CountAround(0) - before);
    host_.SetVersion(side_, version);
    host_.SetCurrentRow(position_);
    host_.ShowCurrentRow();
}

// The side number always flips, but rows in the model are left alone, as the job swaps those
// itself and a second swap would undo it.
void HeldRows::SwapSides()
{
    side_ = SwappedSide(side_);
    if (inModel_)
        return;
    for (TextRow *row : rows_)
        row->SwapSides();
}

void HeldRows::MarkSaved(int side)
{
    if (inModel_)
        return;
    for (TextRow *row : rows_)
        row->baselineVersion[side] = row->version[side];
}

} // namespace lmx
