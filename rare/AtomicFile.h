// Replacing a file as a whole: the new content goes to a temporary file in the
// target's folder, which takes the target's place only when everything was
// written.  A failure at any point leaves the previous file as it was and
// removes the temporary file, so a user's file is never left half-written.
//
// The temporary file has no name while it is written (O_TMPFILE), so a run
// killed before the commit leaves nothing behind; the commit links it in
// under a fresh "lmx-NNNNN.tmp" and renames that over the target.  Where the
// file system has no unnamed files, the temporary file is named from the
// start.  The replaced file keeps its permission bits and, where this user
// may give them, its owner and group.
//
// A target with more than one hard link is not replaced but rewritten in
// place, so that every name sees the new content: only once the whole new
// content is in the temporary file, and after the old content has been
// copied aside into "lmx-NNNNN.tmp" beside it (a named copy, so that a run
// killed half-way leaves the old content on the disk).  A failed rewrite
// puts the old content back.
#pragma once

#include "rare/FileStamp.h"

#include <cstddef>
#include <string>
#include <string_view>

struct stat;

namespace rare {

class AtomicFile
{
public:
    // How the new content waits for the commit.  Unnamed falls back to Named
    // by itself where the file system cannot make unnamed files; asking for
    // Named is for the tests of that road.
    enum class Temporary { Unnamed, Named };

    AtomicFile() = default;
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~AtomicFile();

    // Creates the temporary file in the folder of `target` (of the file a
    // symbolic link points to, so that the link is kept).  A symbolic link
    // in a sticky folder that others may write is followed only when it
    // belongs to this user or to the folder's owner (the rule of the
    // kernel's protected_symlinks, which a link resolved here would escape):
    // another user's link there may point at this user's files.  Reports
    // "could not open '%s'" with the target and answers false on failure;
    // Error() then holds the system's text.
    bool Open(const std::string &target, Temporary kind = Temporary::Unnamed);

    // Appends bytes.  After the first failure the rest is dropped and Commit
    // fails with that failure's text.
    bool Write(const void *data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    // Flushes to the disk (with `sync`), gives the temporary file the
    // target's owner, group and permission bits (or the usual ones for a new
    // file), and puts it in the target's place; a target with several hard
    // links is rewritten in place instead.  Reports the failure and answers
    // false; the target then holds its old content.
    bool Commit(bool sync = true);

    // Drops the temporary file; the target stays as it was.
    void Discard();

    bool IsOpen() const { return fd_ >= 0; }
    // The system's text for the first failure, empty while none happened.
    const std::string &Error() const { return error_; }
    // After a successful Commit: the stamp of the file now at the target
    // (taken on the descriptor written), so that its owner can tell later
    // whether someone else has changed it.  Unknown before.
    const FileStamp &Written() const { return written_; }
    // The temporary file's path while it has one (a named temporary file),
    // else empty.
    const std::string &TemporaryPath() const { return temporary_; }

private:
    void Fail(int error);
    bool OpenTemporary(Temporary kind);
    void KeepOwnerAndMode(const struct stat &old);
    void ReplaceByRename(bool sync);
    void LinkUnnamed();
    void RewriteInPlace(const struct stat &old, bool sync);

    int fd_ = -1;
    std::string target_;    // the file replaced (a link's final target)
    std::string temporary_; // empty while unnamed, and once renamed or removed
    std::string error_;
    FileStamp written_;
};

} // namespace rare
