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

// How much one operation has to do, counted before it starts: the bytes of
// the files a copy writes, the entries a deletion removes.  The entries may
// change while it runs, so the advances may fall short of it or pass it.
struct ProgressTotal
{
    enum class Unit { Bytes, Entries };
    Unit unit = Unit::Entries;
    std::int64_t amount = 0;

    friend bool operator==(const ProgressTotal &, const ProgressTotal &) = default;
};

// Progress of one operation.  Called on the thread that runs the operation.
class OperationProgress
{
public:
    virtual ~OperationProgress() = default;
    // An operation titled by resource string `titleId` (one of the
    // StrProgress ids) begins, with `total` to do.
    virtual void Begin(int titleId, const ProgressTotal &total) = 0;
    // Another `amount` (in the total's unit) is done; 0 when another entry
    // begins.  Answers false when the user asked to stop: the operation then
    // ends as failed.
    virtual bool Advance(std::int64_t amount) = 0;
    virtual void End() = 0;
};

// Asked, on the thread of the operation, before an entry that the trash
// cannot take (there is none, or it refuses the entry) is deleted for good;
// answers whether to delete it.
using PermanentDeletionQuestion = std::function<bool(const std::string &path)>;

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
    // Moves path to the trash where there is one, else deletes it for good
    // (see each implementation for when it asks first).  A path that does
    // not exist counts as deleted.
    virtual bool Recycle(const std::string &path, int titleId) = 0;
};

// The engine's own operations: a tree copy that reports to `progress` (none
// when null) in bytes and, having no trash, permanent deletion without a
// question, reported entry by entry.
class LocalFileOperations : public FileOperations
{
public:
    explicit LocalFileOperations(OperationProgress *progress = nullptr)
        : progress_(progress)
    {}
    bool CopyInto(const std::string &fromFolder, const std::string &toFolder,
                  const std::string &name, int titleId) override;
    bool Recycle(const std::string &path, int titleId) override;

protected:
    // The permanent deletion, with its progress.
    bool Remove(const std::string &path, int titleId);

private:
    OperationProgress *progress_;
};

// What copying the entry at path writes: the bytes of every regular file in
// it (links count nothing and are not followed).
ProgressTotal CopyTotal(const std::string &path);
// What deleting the entry at path removes: it and every entry inside.
ProgressTotal DeletionTotal(const std::string &path);

// Copies the entry at `source` to `target` as CopyInto describes; `progress`
// may be null.  Files are written under a temporary name beside the target
// and renamed over it, so a replaced file is never left half-written.
bool CopyTree(const std::string &source, const std::string &target, OperationProgress *progress);

// Removes the entry at path for good: a folder with everything inside, a
// link as a link.  False when anything remains (or nothing was there).
// `progress` (when given) advances by one for every entry removed, and its
// stop ends the removal (what is left stays).
bool RemoveTree(const std::string &path, OperationProgress *progress = nullptr);

// Whether anything (a dangling link included) exists at path.
bool EntryExists(const std::string &path);

// rename(2) of an entry; false with errno when it fails.
bool RenameEntry(const std::string &from, const std::string &to);

// These and the operations above take paths of any length (rare/PathAt.h).

// Entries "lmx-NNNNN.tmp" beside a target are made by the foundation's
// name search (a name is never tested first and taken later).
using rare::CreateUniqueEntry;

} // namespace lmx
