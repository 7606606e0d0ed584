// The owner of one folder listing (a DIR stream): the one place where the
// program opens, reads and closes folder streams.
#pragma once

#include "rare/PathAt.h"

#include <dirent.h>

namespace rare {

// Lists the entries of one folder in the order the system gives them, "."
// and ".." left out.  The stream works on a folder descriptor, so that the
// entries can be examined and opened relative to it (fstatat, openat)
// whatever the length of the folder's path.  Move-only; closed when it goes
// out of scope.
class DirStream
{
public:
    DirStream() = default;
    DirStream(DirStream &&other) noexcept;
    DirStream &operator=(DirStream &&other) noexcept;
    DirStream(const DirStream &) = delete;
    DirStream &operator=(const DirStream &) = delete;
    ~DirStream();

    // Opens the folder at `folder` (a path of any length).  Without
    // `followLink` a symbolic link there is not entered (the open fails, as
    // on anything else that is not a folder, with ENOTDIR).  Check IsOpen;
    // errno tells why it failed.
    static DirStream Open(const PathAt &folder, bool followLink = true);
    // Lists the folder open as `folderFd`, which stays the caller's: the
    // stream reads through a copy of it (that copy shares its position).
    static DirStream OfFolder(int folderFd);

    bool IsOpen() const { return dir_ != nullptr; }
    // The folder's descriptor, for the *at calls on its entries; owned by
    // the stream and valid while it is open.
    int Fd() const;

    // The next entry, or null at the end of the listing and when the
    // listing broke off (then Failed() and errno tell).  The entry is valid
    // until the next call.
    const dirent *Next();
    bool Failed() const { return failed_; }

private:
    explicit DirStream(int folderFd);

    DIR *dir_ = nullptr;
    bool failed_ = false;
};

} // namespace rare
