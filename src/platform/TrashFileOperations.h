// The folder actions' file operations with the desktop's trash.
#pragma once

#include "src/engine/folder/FileOperations.h"

namespace lmx {

// Recycle moves the entry to the freedesktop trash (QFile::moveToTrash).
// Where the trash cannot take it (there is no trash, the move fails, or the
// path's bytes are not valid UTF-8, which Qt cannot name) it asks
// `askPermanent` first and deletes the entry for good only on a yes; with
// no question to ask, it deletes nothing and fails.  Copies are the
// engine's.
class TrashFileOperations : public LocalFileOperations
{
public:
    explicit TrashFileOperations(OperationProgress *progress = nullptr,
                                 PermanentDeletionQuestion askPermanent = {})
        : LocalFileOperations(progress)
        , askPermanent_(std::move(askPermanent))
    {}
    bool Recycle(const std::string &path, int titleId) override;

private:
    PermanentDeletionQuestion askPermanent_;
};

} // namespace lmx
