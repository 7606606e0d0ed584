// Merges every difference of a text comparison into one side, the way the
// commands do it: a block that has lines on the other side is copied, a
// block that has lines only on the target side is deleted there.  Shared by
// the merge invariant test and merge_bench.
#pragma once

#include "src/engine/edit/TextActions.h"
#include "src/engine/session/ComparisonSession.h"

namespace lmx::test {

// Whether rows of this kind have a line of their own on an outer side.
inline bool HasLine(RowKind kind, int side)
{
    return kind == RowKind::Different || kind == RowKind::Same ||
           kind == (side == LeftSide ? RowKind::LeftOnly : RowKind::RightOnly);
}

// Performs one action per difference block of the session's model `job`;
// answers how many, or -1 when one failed.
inline int MergeEverything(ComparisonSession &session, TextComparisonJob &job, int target)
{
    int actions = 0;
    for (int row = 0; row < job.ItemCount();) {
        const BlockExtent block = job.BlockExtentAt(row);
        row = static_cast<int>(block.last) + 1;
        if (!IsDifference(*block.firstItem))
            continue;
        const int first = static_cast<int>(block.first);
        std::unique_ptr<Action> action;
        if (HasLine(block.kind, OtherSide(target)))
            action = ItemAction::Create<TextCopyAction>(session, job, target, first, true);
        else
            action = ItemAction::Create<TextDeleteAction>(session, job, target, first, true);
        if (!session.Perform(std::move(action)))
            return -1;
        ++actions;
    }
    return actions;
}

} // namespace lmx::test
