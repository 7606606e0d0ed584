/*
 * Reads a folder through a descriptor that the stream takes over. Open and OfFolder both hand one
 * to the private constructor, which closes it itself when no stream can be made; after that
 * closedir releases stream and descriptor together. A moved-from stream is left closed, so nothing
 * is closed twice.
 */
#include "rare/DirStream.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace rare {

namespace {

bool IsDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

DirStream::DirStream(int folderFd)
{
    if (folderFd < 0)
        return;
    dir_ = ::fdopendir(folderFd);
    if (dir_ == nullptr) {
        // close may overwrite the errno that tells the caller why this failed.
        const int error = errno;
        ::close(folderFd);
        errno = error;
    }
}

DirStream::DirStream(DirStream &&other) noexcept
    : dir_(std::exchange(other.dir_, nullptr))
    , failed_(other.failed_)
{}

DirStream &DirStream::operator=(DirStream &&other) noexcept
{
    if (this != &other) {
        if (dir_ != nullptr)
            ::closedir(dir_);
        dir_ = std::exchange(other.dir_, nullptr);
        failed_ = other.failed_;
    }
    return *this;
}

DirStream::~DirStream()
{
    if (dir_ != nullptr)
        ::closedir(dir_);
}

DirStream DirStream::Open(const PathAt &folder, bool followLink)
{
    return DirStream(
        folder.Open(O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
}

DirStream DirStream::OfFolder(int folderFd)
{
    // fdopendir takes over its descriptor, so it gets a copy; a failed copy is -1 and gives a
    // closed stream.
    DirStream stream(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    // The copy starts where the caller's descriptor stands: from the top.
    if (stream.dir_ != nullptr)
        ::rewinddir(stream.dir_);
    return stream;
}

int DirStream::Fd() const
{
    return dir_ != nullptr ? ::dirfd(dir_) : -1;
}

const dirent *DirStream::Next()
{
    if (dir_ == nullptr)
        return nullptr;
    for (;;) {
        // readdir answers null both at the end and on an error; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const dirent *entry = ::readdir(dir_);
        if (entry == nullptr) {
            failed_ = errno != 0;
            return nullptr;
        }
        if (!IsDotOrDotDot(entry->d_name))
            return entry;
    }
}

} // namespace rare
