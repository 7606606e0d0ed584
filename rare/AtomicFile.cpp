#include "rare/AtomicFile.h"

#include "rare/Report.h"
#include "rare/TempFile.h"
#include "rare/UniqueFd.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace rare {

namespace {

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The kernel's protected_symlinks rule: in a sticky folder that everyone may
// write, a link is followed only by its owner, or when it belongs to the
// folder's owner.  Anyone may plant a link in /tmp pointing at this user's
// files.
bool MayFollow(const std::string &link, const struct stat &linkStatus)
{
    if (linkStatus.st_uid == ::geteuid())
        return true;
    struct stat folder;
    if (::stat(FolderOf(link).c_str(), &folder) != 0)
        return false;
    constexpr mode_t Shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & Shared) != Shared || folder.st_uid == linkStatus.st_uid;
}

// Finds the file that the commit replaces: the final target of a symbolic
// link (followed link by link, so that a link to a file that does not exist
// yet gets that file and stays a link), the path itself otherwise.  Answers
// 0, or EACCES for a link that MayFollow refuses.
int ResolveTarget(const std::string &target, std::string &file)
{
    constexpr int MaxLinks = 40; // the kernel's own limit for one path
    file = target;
    for (int depth = 0; depth < MaxLinks; ++depth) {
        struct stat st;
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        if (!MayFollow(file, st))
            return EACCES;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(file.c_str(), link, sizeof link - 1);
        if (n < 0)
            return 0;
        link[n] = '\0';
        file = link[0] == '/' ? std::string(link) : FolderOf(file) + "/" + link;
    }
    return 0;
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

// Gives an unnamed file (O_TMPFILE) the name `path`; false with errno
// (EEXIST for a taken name, which is never replaced or followed).
bool LinkDescriptor(int fd, const std::string &path)
{
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    // Without /proc: the descriptor itself, which needs CAP_DAC_READ_SEARCH.
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// Makes the content of `to` that of `from`, both read and written from their
// start whatever their offsets.  False with errno.
bool CopyContent(int from, int to)
{
    constexpr std::size_t ChunkSize = std::size_t(1) << 18;
    const std::unique_ptr<char[]> buffer(new char[ChunkSize]);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(from, buffer.get(), ChunkSize, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return ::ftruncate(to, offset) == 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t n =
                ::pwrite(to, buffer.get() + done, std::size_t(got - done), offset + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            done += n;
        }
        offset += got;
    }
}

// A new private file "lmx-NNNNN.tmp" in `folder`, open for reading and
// writing; empty with errno on failure.
std::string CreateNamedTemporary(const std::string &folder, mode_t mode, UniqueFd &fd)
{
    return CreateUniqueEntry(folder, [&](const std::string &path) {
        // O_EXCL refuses any existing name, a planted link included.
        fd.Reset(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        return fd.IsValid();
    });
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

bool AtomicFile::Open(const std::string &target, Temporary kind)
{
    Discard();
    error_.clear();
    written_ = {};
    int error = ResolveTarget(target, target_);
    if (error == 0)
        error = CheckReplaceable(target_);
    if (error == 0 && OpenTemporary(kind))
        return true;
    Fail(error != 0 ? error : errno);
    LMX_WARNING("could not open '%s'", target.c_str());
    return false;
}

bool AtomicFile::OpenTemporary(Temporary kind)
{
    const std::string folder = FolderOf(target_);
    const mode_t mode = TemporaryMode(target_);
    if (kind == Temporary::Unnamed) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (fd_ >= 0)
            return true;
        // No unnamed files here (or no way into the folder, which the named
        // attempt then reports).
    }
    UniqueFd fd;
    temporary_ = CreateNamedTemporary(folder, mode, fd);
    fd_ = fd.Release();
    return fd_ >= 0;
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
    struct stat old;
    const bool replaces = ::stat(target_.c_str(), &old) == 0;
    if (error_.empty()) {
        if (replaces && S_ISREG(old.st_mode) && old.st_nlink > 1) {
            RewriteInPlace(old, sync);
        } else {
            if (replaces)
                KeepOwnerAndMode(old);
            ReplaceByRename(sync);
        }
    }
    if (!error_.empty()) {
        LMX_WARNING("write error saving '%s' (%s)", target_.c_str(), error_.c_str());
        Discard();
        return false;
    }
    Discard(); // whatever is left of the temporary file
    return true;
}

void AtomicFile::KeepOwnerAndMode(const struct stat &old)
{
    // Only root may give a file away; anyone may keep a group they are in.
    // What may not be kept stays this user's, as for any new file.
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0 && ::fchown(fd_, uid_t(-1), old.st_gid) != 0)
        errno = 0; // neither: the usual owner of a new file
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd_, old.st_mode & 07777) != 0)
        Fail(errno);
}

void AtomicFile::ReplaceByRename(bool sync)
{
    if (error_.empty() && sync && ::fsync(fd_) != 0)
        Fail(errno);
    if (error_.empty() && temporary_.empty())
        LinkUnnamed();
    // Neither the rename nor the link changes what the stamp holds.
    const FileStamp written = StampOfDescriptor(fd_);
    if (::close(fd_) != 0)
        Fail(errno);
    fd_ = -1;
    if (error_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail(errno);
    if (error_.empty()) {
        temporary_.clear();
        written_ = written;
    }
}

void AtomicFile::LinkUnnamed()
{
    temporary_ = CreateUniqueEntry(
        FolderOf(target_), [this](const std::string &path) { return LinkDescriptor(fd_, path); });
    if (temporary_.empty())
        Fail(errno);
}

void AtomicFile::RewriteInPlace(const struct stat &old, bool sync)
{
    // The very file that was checked, still a regular file (never a link
    // swapped in since).
    const UniqueFd file(::open(target_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    struct stat now;
    if (!file || ::fstat(file.Get(), &now) != 0) {
        Fail(errno);
        return;
    }
    if (!S_ISREG(now.st_mode) || now.st_dev != old.st_dev || now.st_ino != old.st_ino) {
        Fail(EBUSY);
        return;
    }
    UniqueFd backup;
    const std::string backupPath = CreateNamedTemporary(FolderOf(target_), 0600, backup);
    if (backupPath.empty() || !CopyContent(file.Get(), backup.Get()) ||
        (sync && ::fsync(backup.Get()) != 0)) {
        Fail(errno);
        if (!backupPath.empty())
            ::unlink(backupPath.c_str());
        return;
    }
    if (CopyContent(fd_, file.Get()) && (!sync || ::fsync(file.Get()) == 0)) {
        ::unlink(backupPath.c_str());
        written_ = StampOfDescriptor(file.Get());
        return;
    }
    Fail(errno);
    if (CopyContent(backup.Get(), file.Get()) && (!sync || ::fsync(file.Get()) == 0))
        ::unlink(backupPath.c_str());
    else
        LMX_WARNING("'%s' may be incomplete; its previous content is in '%s'", target_.c_str(),
                    backupPath.c_str());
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
