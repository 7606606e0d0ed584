#include "rare/AtomicFile.h"

#include "rare/Report.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace rare {

namespace {

constexpr int MaxNameAttempts = 1000;

// Five pseudo-random digits per call, independently on every thread.
unsigned NextNameNumber()
{
    thread_local std::minstd_rand generator(std::random_device{}());
    return static_cast<unsigned>(generator() % 100000);
}

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The file that a rename must replace: the final target of a symbolic link
// (followed link by link, so that a link to a file that does not exist yet
// gets that file and stays a link), so that renaming keeps the link; the
// path itself otherwise.
std::string ReplacedFile(const std::string &target)
{
    constexpr int MaxLinks = 40; // the kernel's own limit for one path
    std::string path = target;
    for (int depth = 0; depth < MaxLinks; ++depth) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        if (n < 0)
            return path;
        link[n] = '\0';
        path = link[0] == '/' ? std::string(link) : FolderOf(path) + "/" + link;
    }
    return path;
}

// CheckReplaceable's answer for a device, a pipe or a socket.
constexpr int NotRegularFile = -1;

// Whether the existing target may be replaced: a folder never, nor anything
// else that is not a regular file (renaming over a device or a pipe would put
// a plain file in its place: "/dev/null" for a caller allowed to write
// there), a file only when this user could write to it in place.
int CheckReplaceable(const std::string &file)
{
    struct stat st;
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return NotRegularFile;
    if (::access(file.c_str(), W_OK) != 0)
        return errno;
    return 0;
}

// The temporary file of a new target gets the usual permissions (0666 less
// the umask).  That of an existing one is private to its owner until Commit
// gives it the target's bits: a file that others may not read must not be
// readable by them while its new content is written.
mode_t TemporaryMode(const std::string &file)
{
    struct stat st;
    return ::stat(file.c_str(), &st) == 0 ? 0600 : 0666;
}

} // namespace

AtomicFile::~AtomicFile()
{
    Discard();
}

void AtomicFile::Fail(int error)
{
    if (error_.empty())
        error_ = error == NotRegularFile ? "Not a regular file" : std::strerror(error);
}

bool AtomicFile::Open(const std::string &target)
{
    Discard();
    error_.clear();
    target_ = ReplacedFile(target);
    int error = CheckReplaceable(target_);
    if (error == 0) {
        const std::string folder = FolderOf(target_);
        const mode_t mode = TemporaryMode(target_);
        for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
            char name[32];
            std::snprintf(name, sizeof name, "/lmx-%05u.tmp", NextNameNumber());
            const std::string candidate = folder + name;
            fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         mode);
            if (fd_ >= 0) {
                temporary_ = candidate;
                return true;
            }
            if (errno != EEXIST)
                break;
        }
        error = errno;
    }
    Fail(error);
    LMX_WARNING("could not open '%s'", target.c_str());
    return false;
}

bool AtomicFile::Write(const void *data, std::size_t size)
{
    if (fd_ < 0 || !error_.empty())
        return false;
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::Commit(bool sync)
{
    if (fd_ < 0) {
        Fail(EBADF);
        return false;
    }
    struct stat st;
    if (error_.empty() && ::stat(target_.c_str(), &st) == 0 && ::fchmod(fd_, st.st_mode & 07777))
        Fail(errno);
    if (error_.empty() && sync && ::fsync(fd_) != 0)
        Fail(errno);
    if (::close(fd_) != 0)
        Fail(errno);
    fd_ = -1;
    if (error_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail(errno);
    if (!error_.empty()) {
        LMX_WARNING("write error saving '%s' (%s)", target_.c_str(), error_.c_str());
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void AtomicFile::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

} // namespace rare
