// When the merge and save commands of a file window apply: plain functions
// of what the window knows (the comparison state, the current row's kind,
// the current side, which sides may be changed and which are modified), so
// that every rule is checked by a table without a window.  Whether a row
// has a line on a side goes by its kind (RowHasLine, RowKind.h).
#pragma once

#include "src/engine/job/RowKind.h"

#include <array>
#include <optional>

namespace lmx {

struct MergeSituation
{
    bool compared = false;       // the comparison state is "compared"
    std::optional<RowKind> kind; // the current row's kind; none without a row
    int currentSide = LeftSide;
    std::array<bool, SideCount> writable{};
    std::array<bool, SideCount> modified{};
};

// Whether edits may change a side: never without a model; always with
// AllowReadOnly; otherwise when the side's file could be written when it was
// loaded.
bool IsSideWritable(bool hasModel, bool allowReadOnly, bool readOnlyAtLoad);

// 32912 and 32915 (and a drag dropped outside the panes): the current side
// is writable and the current row has a line there.
bool CanDeleteLine(const MergeSituation &s);
// 32911 and 32914 (and a double click in pane 0): side 2 is writable and
// the row is Different or LeftOnly.
bool CanCopyToRight(const MergeSituation &s);
// 32910 and 32913 (and a double click in pane 2): side 0 is writable and
// the row is Different or RightOnly.
bool CanCopyToLeft(const MergeSituation &s);
// A drop of the current side's row onto `targetSide`: the row has a line
// on the current side and the target side is writable.
bool CanDropOn(const MergeSituation &s, int targetSide);
// 32916 (target 0) and 32917 (target 2): compared, the target writable.
bool CanReplaceFile(const MergeSituation &s, int target);
// 32925: compared and the current side writable (an empty line is a change
// of that side like any other).
bool CanInsertEmptyLine(const MergeSituation &s);
// 57603: compared and the current side modified.
bool CanSave(const MergeSituation &s);
// 57604: compared.
bool CanSaveAs(const MergeSituation &s);
// 32772: compared and any side modified.
bool CanSaveAll(const MergeSituation &s);

// The rule of a merge command of the frame (32910-32917, 32925), or none for
// another id.
std::optional<bool> MergeCommandEnabled(int id, const MergeSituation &s);
// The rule of a save command of the pane (57603, 57604, 32772), or none for
// another id.
std::optional<bool> SaveCommandEnabled(int id, const MergeSituation &s);

} // namespace lmx
