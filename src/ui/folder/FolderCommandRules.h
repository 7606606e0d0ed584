// Which of the folder window's row commands apply, by the current row's
// kind and the current side: a plain table, without widgets.
#pragma once

#include "src/engine/job/RowKind.h"

#include <optional>

namespace lmx {

// Whether `id` is one of the row commands: open (32902), open with the
// program (32923), copy to the left and right (32910, 32913, 32911,
// 32914), delete (32912, 32915).
bool IsFolderRowCommand(int id);

// Whether row command `id` is enabled for a current row of `kind` (none
// without a current row: every command is disabled) on `side`:
// - open: Different or Same (a pair to compare);
// - open with the program: the entry exists on the current side;
// - copy to the right: Different or LeftOnly; to the left: Different or
//   RightOnly;
// - delete: the entry exists on the current side, never on side 1.
bool FolderRowCommandEnabled(int id, std::optional<RowKind> kind, int side);

// Whether a row of `kind` has an entry on `side` (0 or 2).
bool HasEntryOn(RowKind kind, int side);

} // namespace lmx
