// The file operations of the folder actions: copying entries between the
// compared folders and deleting them.  The engine declares the interface and
// supplies a plain implementation; the windows supply one with a progress
// dialog and the desktop's trash.
#pragma once

#include "rare/TempFile.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lmx {

// Progress of one operation.  Called on the thread that runs the operation.
class OperationProgress
{
public:
    virtual ~OperationProgress() = default;
    // An operation titled by resource string `titleId` begins (one of the
    // StrProgress ids).
    virtual void Begin(int titleId) = 0;
    // Another `bytes` were copied or another entry was handled.  Answers
    // false when the user asked to stop: the operation then ends as failed.
    virtual bool Advance(std::int64_t bytes) = 0;
    virtual void End() = 0;
};

// Paths are the system's bytes.
class FileOperations
{
public:
    virtual ~FileOperations() = default;
    // Copies fromFolder/name (a file, a symbolic link or a whole tree) into
    // toFolder under the same name, without asking: files there are
    // replaced, missing folders created.  Links are copied as links, never
    // followed.  Copied folders keep their source's times.  False on any
    // failure or when the user stopped it; what was copied until then stays.
    virtual bool CopyInto(const std::string &fromFolder, const std::string &toFolder,
                          const std::string &name, int titleId) = 0;
    // Moves path to the trash where there is one, else deletes it for good.
    // A path that does not exist counts as deleted.
    virtual bool Recycle(const std::string &path, int titleId) = 0;
};

// The engine's own operations: a tree copy that reports to `progress` (none
// when null) and, having no trash, permanent deletion.
class LocalFileOperations : public FileOperations
{
public:
    explicit LocalFileOperations(OperationProgress *progress = nullptr)
        : progress_(progress)
    {}
    bool CopyInto(const std::string &fromFolder, const std::string &toFolder,
                  const std::string &name, int titleId) override;
    bool Recycle(const std::string &path, int titleId) override;

private:
    OperationProgress *progress_;
};

// Copies the entry at `source` to `target` as CopyInto describes; `progress`
// may be null.  Files are written under a temporary name beside the target
// and renamed over it, so a replaced file is never left half-written.
bool CopyTree(const std::string &source, const std::string &target, OperationProgress *progress);

// Removes the entry at path for good: a folder with everything inside, a
// link as a link.  False when anything remains (or nothing was there).
bool RemoveTree(const std::string &path);

// Whether anything (a dangling link included) exists at path.
bool EntryExists(const std::string &path);

// rename(2) of an entry; false with errno when it fails.
bool RenameEntry(const std::string &from, const std::string &to);

// These and the operations above take paths of any length (rare/PathAt.h).

// Entries "lmx-NNNNN.tmp" beside a target are made by the foundation's
// name search (a name is never tested first and taken later).
using rare::CreateUniqueEntry;

} // namespace lmx
