#include "src/engine/folder/ContentCompare.h"

#include "rare/FileSystem.h"
#include "rare/PathAt.h"
#include "rare/UniqueFd.h"
#include "src/engine/job/ComparisonSettings.h"
#include "src/engine/text/DiffRunner.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lmx {

namespace {

constexpr std::size_t BlockSize = 4096;

// One side, open for reading when it is a regular file.
class InputFile
{
public:
    // Opens without blocking (a pipe would wait for a writer) and accepts
    // regular files only.
    explicit InputFile(const std::string &path)
        : fd_(rare::PathAt(path).Open(O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY))
    {
        struct stat status;
        if (fd_ && (fstat(fd_.Get(), &status) != 0 || !S_ISREG(status.st_mode)))
            fd_.Reset();
        if (fd_)
            size_ = status.st_size;
    }

    bool IsOpen() const { return fd_.IsValid(); }
    int Fd() const { return fd_.Get(); }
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

// Both sides opened; the verdict names those that could not be.
struct InputPair
{
    InputPair(const std::string &leftPath, const std::string &rightPath)
        : left(leftPath)
        , right(rightPath)
    {}

    ContentVerdict OpenVerdict() const
    {
        ContentVerdict verdict;
        verdict.unreadable = {!left.IsOpen(), !right.IsOpen()};
        verdict.differs = verdict.AnyUnreadable();
        return verdict;
    }

    InputFile left, right;
};

// Whether the bytes of two open files differ, block by block, up to their
// known size.  A side whose read fails is unreadable.
ContentVerdict CompareBytes(InputPair &files)
{
    ContentVerdict verdict;
    if (files.left.Size() != files.right.Size()) {
        verdict.differs = true;
        return verdict;
    }
    char a[BlockSize], b[BlockSize];
    for (off_t remaining = files.left.Size(); remaining > 0;) {
        const std::size_t want = std::size_t(std::min<off_t>(remaining, off_t(BlockSize)));
        const long na = files.left.Read(a, want);
        const long nb = files.right.Read(b, want);
        verdict.unreadable = {na < 0, nb < 0};
        if (verdict.AnyUnreadable() || na != nb || std::memcmp(a, b, std::size_t(na)) != 0) {
            verdict.differs = true;
            return verdict;
        }
        if (std::size_t(na) < want)
            return verdict; // both shrank alike since they were opened
        remaining -= na;
    }
    return verdict;
}

// Whether an option of diff can make files with different bytes equal.
bool MayMatchOtherBytes(const ComparisonSettings &settings)
{
    return settings.ignoreBlanks != BlankRule::Compare || settings.ignoreEmptyLines ||
           settings.ignoreCase;
}

// diff's quiet answer on two open files: true when it finds a difference
// or cannot answer.
bool DiffFindsDifference(const InputPair &files, const ComparisonSettings &settings,
                         const rare::CancelFlag *cancel)
{
    bool differ = true;
    // A failed run has been reported; the bytes differ all the same.
    return DiffQuietly(rare::DescriptorPath(files.left.Fd()),
                       rare::DescriptorPath(files.right.Fd()), settings, differ,
                       cancel) != ResultCode::Done ||
           differ;
}

} // namespace

ContentVerdict QuickContentCompare(const std::string &leftPath, const std::string &rightPath)
{
    InputPair files(leftPath, rightPath);
    const ContentVerdict opened = files.OpenVerdict();
    return opened.differs ? opened : CompareBytes(files);
}

ContentVerdict FullContentCompare(const std::string &leftPath, const std::string &rightPath,
                                  const ComparisonSettings &settings,
                                  const rare::CancelFlag *cancel)
{
    InputPair files(leftPath, rightPath);
    const ContentVerdict opened = files.OpenVerdict();
    if (opened.differs)
        return opened;
    ContentVerdict verdict = CompareBytes(files);
    if (verdict.differs && !verdict.AnyUnreadable() && MayMatchOtherBytes(settings))
        verdict.differs = DiffFindsDifference(files, settings, cancel);
    return verdict;
}

} // namespace lmx
