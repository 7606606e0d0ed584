/*
 * Captures the affected rows once at construction, then runs execute and undo in two phases: steps
 * that may fail, then commits that cannot report failure. Entries hold raw row pointers, so the
 * rows must still exist at every later run. The last difference count is carried between runs, so
 * each reports only its own change.
 */
#include "src/engine/edit/ItemAction.h"

namespace lmx {

ItemAction::ItemAction(ComparisonHost &host, ComparisonJob &job, int side, int itemIndex,
                       bool wholeBlock)
    : host(host)
    , job(job)
    , savedSide(host.CurrentSide())
    , side(side)
    , itemIndex(itemIndex)
    , wholeBlock(wholeBlock)
{
    const ComparisonHost::Versions versions = host.NewVersion(side);
    newVersion = versions.newVersion;
    oldVersion = versions.oldVersion;
    if (itemIndex < 0 || itemIndex >= job.ItemCount())
        return;
    const BlockExtent block = job.BlockExtentAt(itemIndex);
    const int first = wholeBlock ? static_cast<int>(block.first) : itemIndex;
    const int last = wholeBlock ? static_cast<int>(block.last) : itemIndex;
    entries.reserve(static_cast<std::size_t>(last - first + 1));
    for (int i = first; i <= last; ++i)
        entries.push_back(CaptureRowState(*job.ItemAt(i), side));
    // Even a single-row action counts the whole block, since changing one row can split it. For
    // block 4 to 6 in a job of 7 rows the range is 3 to 6, clamped at the end.
    rangeFirst = block.first > 0 ? static_cast<int>(block.first) - 1 : 0;
    rangeLast = static_cast<int>(block.last) + 1 < job.ItemCount()
                    ? static_cast<int>(block.last) + 1
                    : static_cast<int>(block.last);
    differenceCount = host.CountDifferences(rangeFirst, rangeLast);
}

bool ItemAction::RunEntries(EntryStep step, EntryRevert revert)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if ((this->*step)(*entries[i].row, entries[i]))
            continue;
        // The failing entry itself is not reverted: a failure at index 2 reverts 0 and 1, so a
        // failing step must leave its own row unchanged.
        for (std::size_t j = 0; j < i; ++j)
            (this->*revert)(*entries[j].row, entries[j]);
        return false;
    }
    return true;
}

bool ItemAction::Execute()
{
    if (entries.empty() || !BeforeExecute())
        return false;
    if (!RunEntries(&ItemAction::ExecuteEntry, &ItemAction::RevertExecuteEntry)) {
        ExecuteFailed();
        return false;
    }
    for (const RowState &entry : entries) {
        CommitExecuteEntry(*entry.row, entry);
        entry.row->version[side] = newVersion;
    }
    AfterExecute();
    UpdateHost(newVersion);
    return true;
}

bool ItemAction::Undo()
{
    if (entries.empty() || !BeforeUndo())
        return false;
    if (!RunEntries(&ItemAction::UndoEntry, &ItemAction::RevertUndoEntry)) {
        UndoFailed();
        return false;
    }
    for (const RowState &entry : entries) {
        CommitUndoEntry(*entry.row, entry);
        // Restoring comes last, so it overrides any kind, flags or version the commit hook wrote
        // for this side.
        RestoreRowState(entry, side);
    }
    AfterUndo();
    UpdateHost(oldVersion);
    return true;
}

void ItemAction::SwapSides()
{
    // The saved flags and version follow the acted side, so they need no exchange.
    for (RowState &entry : entries)
        entry.kind = SwappedKind(entry.kind);
    side = SwappedSide(side);
    savedSide = SwappedSide(savedSide);
}

void ItemAction::UpdateHost(std::uint16_t version)
{
    // Going from 1 block to 2 on execute reports +1; undo then counts 1 and reports -1.
    const int count = host.CountDifferences(rangeFirst, rangeLast);
    if (count != differenceCount) {
        host.AdjustDifferenceCount(count - differenceCount);
        differenceCount = count;
    }
    host.SetVersion(side, version);
    host.SetCurrentSide(savedSide);
    host.SetCurrentRow(itemIndex);
    host.ShowCurrentRow();
}

} // namespace lmx
