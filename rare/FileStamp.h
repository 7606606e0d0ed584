// The identity of a file's content as the system sees it: which file (device
// and inode), how large and when last written.  Taken when a file is read or
// written, compared later to learn whether someone else has changed it since.
#pragma once

#include "rare/String.h"

#include <cstdint>
#include <iosfwd>

struct stat;

namespace rare {

struct FileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;      // -1: nothing was stamped
    std::int64_t modifiedNs = 0; // modification time, nanoseconds since 1970

    bool IsKnown() const { return size >= 0; }
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

std::ostream &operator<<(std::ostream &os, const FileStamp &stamp);

// The stamp of a status the caller has (fstat on the descriptor it read or
// wrote, so that it names that very file).
FileStamp StampOf(const struct stat &status);
// fstat on `fd`; unknown when it fails.
FileStamp StampOfDescriptor(int fd);
// The file at path now (a symbolic link answers for its target, as opening
// it would); unknown when there is none.
FileStamp StampOfPath(const String &path);

// Whether the file at path is no longer the one `stamp` describes: another
// file in its place (as editors save: a new file renamed over), another size
// or modification time, or no file at all.  False for an unknown stamp:
// nothing was read or written there that could have changed.
bool FileChangedSince(const String &path, const FileStamp &stamp);

} // namespace rare
