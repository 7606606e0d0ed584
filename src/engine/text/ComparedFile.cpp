#include "src/engine/text/ComparedFile.h"

#include "rare/FileSystem.h"
#include "rare/Report.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace lmx {

namespace {

// What a file that reports no size (or too small a one) grows by at first.
constexpr std::size_t FirstGrowth = 64 * 1024;

std::unique_ptr<char[]> Allocate(std::size_t bytes)
{
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[bytes > 0 ? bytes : 1]);
    if (!buffer)
        LMX_OUT_OF_MEMORY();
    return buffer;
}

// One read, retried when a signal cuts it: the bytes read, 0 at the end,
// -1 (errno set) on a failure.
ssize_t ReadSome(int fd, char *into, std::size_t room)
{
    ssize_t n;
    do {
        n = ::read(fd, into, room);
    } while (n < 0 && errno == EINTR);
    return n;
}

} // namespace

std::string FileProblemText(const FileProblem &problem)
{
    switch (problem.kind) {
    case FileProblem::Kind::None:
        return {};
    case FileProblem::Kind::NoPath:
        return "no file named";
    case FileProblem::Kind::System:
        return std::strerror(problem.error);
    case FileProblem::Kind::NotAFile:
        return problem.error == EISDIR ? "a folder" : "not a regular file";
    case FileProblem::Kind::TooLarge:
        return "larger than 2 GiB";
    case FileProblem::Kind::Changed:
        return "the file changed while it was being compared";
    }
    return {};
}

bool ComparedFile::Fail(FileProblem::Kind kind, int error)
{
    problem_ = {kind, error};
    fd_.Reset();
    return false;
}

bool ComparedFile::Open(const rare::String &path)
{
    path_ = path;
    fd_.Reset();
    stamp_ = {};
    problem_ = {};
    if (path.IsEmpty())
        return Fail(FileProblem::Kind::NoPath);
    const std::string name = path.ToUtf8();
    fd_.Reset(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status;
    if (!fd_ || ::fstat(fd_.Get(), &status) != 0) {
        const int error = errno;
        LMX_WARNING("could not open '%s': %s", name.c_str(), std::strerror(error));
        return Fail(FileProblem::Kind::System, error);
    }
    if (!S_ISREG(status.st_mode)) {
        LMX_WARNING("'%s' is not a file", name.c_str());
        return Fail(FileProblem::Kind::NotAFile, S_ISDIR(status.st_mode) ? EISDIR : 0);
    }
    if (status.st_size > ComparedFileLimit) {
        LMX_WARNING("'%s' is too large to compare", name.c_str());
        return Fail(FileProblem::Kind::TooLarge);
    }
    // Taken on the descriptor, so that it describes the very file that
    // diff and the loader read, whatever is renamed over the path.
    stamp_ = rare::StampOf(status);
    return true;
}

bool ComparedFile::Load(std::unique_ptr<char[]> &bytes, std::int32_t &size)
{
    if (!fd_)
        return false;
    // The reported size is where reading starts: an ordinary file is then
    // read whole by the first read and found at its end by the second.
    std::size_t capacity = static_cast<std::size_t>(std::max<std::int64_t>(stamp_.size, 0));
    std::unique_ptr<char[]> buffer = Allocate(capacity);
    std::size_t got = 0;
    for (;;) {
        char probe[4096];
        const bool full = got == capacity;
        const ssize_t n = full ? ReadSome(fd_.Get(), probe, sizeof probe)
                               : ReadSome(fd_.Get(), buffer.get() + got, capacity - got);
        if (n < 0) {
            const int error = errno;
            LMX_WARNING("cannot read '%s'\n%s", path_.ToUtf8().c_str(),
                        rare::ErrorReport().ToUtf8().c_str());
            return Fail(FileProblem::Kind::System, error);
        }
        if (n == 0)
            break;
        const std::size_t count = static_cast<std::size_t>(n);
        if (!full) {
            got += count;
            continue;
        }
        // More than the size said: grow (a file whose size the kernel does
        // not know, or one that is being appended to, which Changed tells).
        if (got + count > static_cast<std::size_t>(ComparedFileLimit)) {
            LMX_WARNING("'%s' is too large to compare", path_.ToUtf8().c_str());
            return Fail(FileProblem::Kind::TooLarge);
        }
        capacity = std::min(std::max({capacity * 2, got + count, FirstGrowth}),
                            static_cast<std::size_t>(ComparedFileLimit));
        std::unique_ptr<char[]> grown = Allocate(capacity);
        std::memcpy(grown.get(), buffer.get(), got);
        std::memcpy(grown.get() + got, probe, count);
        buffer = std::move(grown);
        got += count;
    }
    bytes = std::move(buffer);
    size = static_cast<std::int32_t>(got);
    return true;
}

bool ComparedFile::Changed() const
{
    return rare::FileChangedSince(path_, stamp_);
}

} // namespace lmx
