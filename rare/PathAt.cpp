#include "rare/PathAt.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>

namespace rare {

namespace {

// Opens the folder path[0, end) piece by piece, each piece shorter than
// PATH_MAX and cut at a separator; -1 with errno when it cannot.
int OpenFolderInPieces(const std::string &path, std::size_t end)
{
    constexpr std::size_t longest = PATH_MAX - 1;
    UniqueFd folder;
    std::size_t start = 0;
    while (start < end) {
        std::size_t stop = end;
        if (stop - start > longest) {
            stop = path.rfind('/', start + longest);
            if (stop == std::string::npos || stop <= start) {
                errno = ENAMETOOLONG; // one component longer than any path
                return -1;
            }
        }
        const std::string piece = path.substr(start, stop - start);
        const int next = ::openat(folder.IsValid() ? folder.Get() : AT_FDCWD, piece.c_str(),
                                  O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0)
            return -1;
        folder.Reset(next);
        // The next piece is relative to this folder: no leading separator.
        start = stop;
        while (start < end && path[start] == '/')
            ++start;
    }
    return folder.Release();
}

} // namespace

PathAt::PathAt(const std::string &path)
    : name_(path.c_str())
{
    if (path.size() < PATH_MAX)
        return;
    // The last component: after the last separator that has a name behind it.
    std::size_t last = path.size();
    while (last > 0 && path[last - 1] == '/')
        --last;
    const std::size_t slash = last == 0 ? std::string::npos : path.rfind('/', last - 1);
    if (slash == std::string::npos)
        return; // no folder to open: the call itself will answer ENAMETOOLONG
    const int folder = OpenFolderInPieces(path, slash == 0 ? 1 : slash);
    if (folder < 0) {
        valid_ = false;
        error_ = errno;
        return;
    }
    folder_.Reset(folder);
    name_ = path.c_str() + slash + 1;
}

int PathAt::Open(int flags, mode_t mode) const
{
    if (!valid_) {
        errno = error_;
        return -1;
    }
    return ::openat(Folder(), name_, flags, mode);
}

bool PathAt::Stat(struct stat &status, bool followLinks) const
{
    if (!valid_) {
        errno = error_;
        return false;
    }
    return ::fstatat(Folder(), name_, &status, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace rare
