// The folder actions' file operations with the desktop's trash.
#pragma once

#include "src/engine/folder/FileOperations.h"

namespace lmx {

// Recycle moves the entry to the freedesktop trash (QFile::moveToTrash).
// Where there is no trash, or the move fails, or the path's bytes are not
// valid UTF-8 (Qt cannot name them), the entry is deleted for good,
// as the engine's own operations always do.  Copies are the engine's.
class TrashFileOperations : public LocalFileOperations
{
public:
    using LocalFileOperations::LocalFileOperations;
    bool Recycle(const std::string &path, int titleId) override;
};

} // namespace lmx
