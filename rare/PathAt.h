// Paths of any length for the system calls.
#pragma once

#include "rare/UniqueFd.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace rare {

// A path as the *at system calls take it: a folder descriptor and a name
// relative to it.  The kernel refuses a path of PATH_MAX bytes or more
// (ENAMETOOLONG), yet a tree may go deeper than that; such a path is reached
// by opening its folder piece by piece (openat, each piece shorter than
// PATH_MAX) and naming its last component from there.  A shorter path is
// taken as it is (AT_FDCWD and the whole path), so the common case costs no
// system call at all.
//
// Borrows `path`: the object must not outlive it.  Symbolic links inside
// the path are followed as in any path lookup.
class PathAt
{
public:
    explicit PathAt(const std::string &path);

    // False when a folder on the way cannot be opened: errno tells why
    // (and still does right after the construction, so that a caller may
    // write `if (!at || ::mkdirat(at.Folder(), at.Name(), mode) != 0)`).
    explicit operator bool() const { return valid_; }
    int Folder() const { return folder_.IsValid() ? folder_.Get() : AT_FDCWD; }
    const char *Name() const { return name_; }

    // openat on the path: a descriptor, or -1 with errno.
    int Open(int flags, mode_t mode = 0) const;
    // fstatat on the path; followLinks false describes a link itself.
    bool Stat(struct stat &status, bool followLinks) const;

private:
    UniqueFd folder_;
    const char *name_;
    bool valid_ = true;
    int error_ = 0; // why the folder could not be opened
};

} // namespace rare
