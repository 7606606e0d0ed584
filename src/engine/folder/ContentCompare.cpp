#include "src/engine/folder/ContentCompare.h"

#include "rare/UniqueFd.h"
#include "src/engine/text/DiffRunner.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lmx {

namespace {

constexpr std::size_t BlockSize = 4096;

class InputFile
{
public:
    // Opens without blocking (a pipe would wait for a writer) and, unless
    // the caller has just seen it as one, accepts regular files only.
    explicit InputFile(const std::string &path, bool knownRegular = false)
        : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY))
    {
        if (knownRegular)
            return;
        struct stat status;
        if (fd_ && (fstat(fd_.Get(), &status) != 0 || !S_ISREG(status.st_mode)))
            fd_.Reset();
        if (fd_)
            size_ = status.st_size;
    }

    bool IsOpen() const { return fd_.IsValid(); }
    off_t Size() const { return size_; }

    // Reads `want` bytes unless the file ends first; -1 on a read error.
    long Read(char *block, std::size_t want)
    {
        std::size_t count = 0;
        while (count < want) {
            const ssize_t n = read(fd_.Get(), block + count, want - count);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            count += std::size_t(n);
        }
        return long(count);
    }

private:
    rare::UniqueFd fd_;
    off_t size_ = 0;
};

// Whether the first `size` bytes of the two files differ; the walk
// stops at the known end instead of asking for it once more.  A read
// error counts as no difference.
bool BlocksDiffer(InputFile &left, InputFile &right, off_t size)
{
    std::array<char, BlockSize> a, b;
    for (off_t remaining = size; remaining > 0;) {
        const std::size_t want = std::size_t(std::min<off_t>(remaining, off_t(BlockSize)));
        const long na = left.Read(a.data(), want);
        const long nb = right.Read(b.data(), want);
        if (na < 0 || nb < 0)
            return false; // unreadable counts as equal, as a failed open does
        if (na != nb || std::memcmp(a.data(), b.data(), std::size_t(na)) != 0)
            return true;
        if (std::size_t(na) < want)
            return false; // both shrank alike since they were opened
        remaining -= na;
    }
    return false;
}

} // namespace

bool QuickContentCompare(const std::string &leftPath, const std::string &rightPath)
{
    InputFile left(leftPath);
    if (!left.IsOpen())
        return false;
    InputFile right(rightPath);
    if (!right.IsOpen())
        return false;
    // Regular files of different sizes end at different points, which the
    // block walk would find too.
    if (left.Size() != right.Size())
        return true;
    return BlocksDiffer(left, right, left.Size());
}

bool QuickContentCompareSized(const std::string &leftPath, const std::string &rightPath,
                              std::int64_t size)
{
    InputFile left(leftPath, true);
    if (!left.IsOpen())
        return false;
    InputFile right(rightPath, true);
    if (!right.IsOpen())
        return false;
    return BlocksDiffer(left, right, off_t(size));
}

bool FullContentCompare(const std::string &leftPath, const std::string &rightPath,
                        const ComparisonSettings &settings, const rare::CancelFlag *cancel)
{
    // diff would wait on a pipe as well; what the quick test cannot read
    // counts as equal here too.
    if (!InputFile(leftPath).IsOpen() || !InputFile(rightPath).IsOpen())
        return false;
    // A String holds the paths' bytes whole, so diff is given the very files.
    // A failed run has been reported; a cancelled one ends the listing.
    bool differ = false;
    return DiffQuietly(rare::String(leftPath), rare::String(rightPath), settings, differ, cancel) ==
               ResultCode::Done &&
           differ;
}

} // namespace lmx
