#include "src/engine/text/DiffParser.h"

#include "rare/Report.h"
#include "rare/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lmx {

namespace {

// ---------------------------------------------------------------------------
// Hunk header lines, read the way the C library's sscanf reads them.

// White space as isspace() sees it in the "C" locale.
bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One "%u" conversion as glibc performs it: leading white space skipped, an
// optional sign, then at least one decimal digit.  The digits are converted
// as strtoul does (saturating at ULONG_MAX, a minus sign negating modulo
// 2^64) and the result is cut to 32 bits.  Returns false, leaving `p` where
// it stopped, when no digit follows.
bool ScanUnsigned(const char *&p, const char *end, std::uint32_t &value)
{
    while (p < end && IsScanSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p < '0' || *p > '9')
        return false;
    constexpr std::uint64_t limit = UINT64_MAX / 10;
    std::uint64_t number = 0;
    bool overflow = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        const std::uint64_t digit = std::uint64_t(*p - '0');
        if (number > limit || (number == limit && digit > UINT64_MAX % 10))
            overflow = true;
        else
            number = number * 10 + digit;
    }
    if (overflow)
        number = UINT64_MAX;
    else if (negative)
        number = std::uint64_t(0) - number;
    value = std::uint32_t(number);
    return true;
}

bool Literal(const char *&p, const char *end, char c)
{
    if (p == end || *p != c)
        return false;
    ++p;
    return true;
}

} // namespace

// One pass over the line gives what trying the eight sscanf forms in turn
// would give: every form begins with "%u", forms 1, 2 and 5 continue with
// ",%u" and the others with their letter, so the character after the first
// number already rules out one group, and within a group the letter, then
// whether a ",%u" follows the third number, picks the form.
HunkHeader ReadHunkHeader(std::string_view line)
{
    HunkHeader header;
    const char *p = line.data();
    const char *const end = p + line.size();
    std::uint32_t *n = header.numbers;
    if (!ScanUnsigned(p, end, n[0]))
        return header;
    if (Literal(p, end, ',')) {
        if (!ScanUnsigned(p, end, n[1]))
            return header;
        if (Literal(p, end, 'c')) {
            if (ScanUnsigned(p, end, n[2]))
                header.form = Literal(p, end, ',') && ScanUnsigned(p, end, n[3])
                                  ? HunkForm::Change22
                                  : HunkForm::Change21;
        } else if (Literal(p, end, 'd') && ScanUnsigned(p, end, n[2])) {
            header.form = HunkForm::Delete2;
        }
        return header;
    }
    const char letter = p < end ? *p : '\0';
    if ((letter != 'c' && letter != 'd' && letter != 'a') || !ScanUnsigned(++p, end, n[1]))
        return header;
    if (letter == 'd') {
        header.form = HunkForm::Delete1;
        return header;
    }
    const bool range = Literal(p, end, ',') && ScanUnsigned(p, end, n[2]);
    if (letter == 'c')
        header.form = range ? HunkForm::Change12 : HunkForm::Change11;
    else
        header.form = range ? HunkForm::Add2 : HunkForm::Add1;
    return header;
}

namespace {

// ---------------------------------------------------------------------------
// Blocks from hunks.

// Turns hunks into blocks.  Row numbers are kept in 64 bits so that output
// no diff would write (line numbers going backwards, a row beyond the 32-bit
// range) is detected instead of producing overlapping or inverted blocks.
class BlockBuilder
{
public:
    explicit BlockBuilder(std::vector<Block> &blocks)
        : blocks_(blocks)
        , start_(blocks.size())
    {}

    void Hunk(const HunkHeader &header)
    {
        const std::uint32_t *n = header.numbers;
        switch (header.form) {
        case HunkForm::None:
            break;
        case HunkForm::Change22:
            if (n[1] - n[0] == n[3] - n[2]) {
                Lines(RowKind::Different, n[0], n[1]);
            } else {
                Addition(n[0] - 1, n[2], n[3]);
                Lines(RowKind::LeftOnly, n[0], n[1]);
            }
            break;
        case HunkForm::Change21:
            Lines(RowKind::LeftOnly, n[0], n[1]);
            Addition(n[1], n[2], n[2]);
            break;
        case HunkForm::Change12:
            Addition(n[0] - 1, n[1], n[2]);
            Lines(RowKind::LeftOnly, n[0], n[0]);
            break;
        case HunkForm::Change11:
            Lines(RowKind::Different, n[0], n[0]);
            break;
        case HunkForm::Delete2:
            Lines(RowKind::LeftOnly, n[0], n[1]);
            break;
        case HunkForm::Delete1:
            Lines(RowKind::LeftOnly, n[0], n[0]);
            break;
        case HunkForm::Add2:
            Addition(n[0], n[1], n[2]);
            break;
        case HunkForm::Add1:
            Addition(n[0], n[1], n[1]);
            break;
        }
    }

    std::size_t Appended() const { return blocks_.size() - start_; }
    bool Consistent() const { return consistent_; }
    // Takes back every block this builder appended.
    void Discard() { blocks_.resize(start_); }

private:
    // Left lines first..last, one row each.
    void Lines(RowKind kind, std::uint32_t first, std::uint32_t last)
    {
        Emit(kind, first, last, last - first);
    }

    // Right lines first..last, added after left line `after`.
    void Addition(std::uint32_t after, std::uint32_t first, std::uint32_t last)
    {
        Emit(RowKind::RightOnly, after, after, last - first);
    }

    // `gap` - 1 unchanged lines separate the previous hunk from this one; for
    // an addition the hunk begins after its left line, hence the extra 1.
    void Emit(RowKind kind, std::uint32_t leftFirst, std::uint32_t leftLast, std::uint32_t span)
    {
        if (!consistent_)
            return;
        const std::uint32_t gap = leftFirst - lastLeft_ + (kind == RowKind::RightOnly ? 1u : 0u);
        const std::int64_t firstRow = rowCount_ + std::int64_t(gap) - 1;
        const std::int64_t lastRow = firstRow + std::int64_t(span);
        if (gap == 0 || lastRow > INT32_MAX) {
            consistent_ = false;
            return;
        }
        if (gap > 1)
            Append(RowKind::Same, rowCount_, firstRow - 1);
        Append(kind, firstRow, lastRow);
        rowCount_ = lastRow + 1;
        lastLeft_ = leftLast;
    }

    void Append(RowKind kind, std::int64_t first, std::int64_t last)
    {
        blocks_.push_back(Block{kind, std::int32_t(first), std::int32_t(last)});
    }

    std::vector<Block> &blocks_;
    const std::size_t start_;
    std::int64_t rowCount_ = 0;  // rows produced so far
    std::uint32_t lastLeft_ = 0; // last left line accounted for
    bool consistent_ = true;
};

// ---------------------------------------------------------------------------
// Lines of the output.

// Splits the output into lines at LF only, whatever the size of the pieces it
// is fed, and hands the hunk headers to a BlockBuilder.  Content lines ("<",
// ">"), the "---" separator and the "\ No newline" remark are skipped with
// memchr and never copied; only a header line cut by a piece boundary is.
class DiffLineReader
{
public:
    explicit DiffLineReader(BlockBuilder &builder)
        : builder_(builder)
    {}

    void Feed(const char *p, std::size_t size)
    {
        const char *const end = p + size;
        while (p < end) {
            if (state_ == State::LineStart) {
                const char c = *p;
                state_ = (c == '<' || c == '>' || c == '-' || c == '\\') ? State::Skipping
                                                                         : State::Header;
            }
            const auto *lf = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
            if (!lf) {
                if (state_ == State::Header)
                    pending_.append(p, end);
                return;
            }
            if (state_ == State::Header) {
                if (pending_.empty()) {
                    HeaderLine(std::string_view(p, std::size_t(lf - p)));
                } else {
                    pending_.append(p, lf);
                    HeaderLine(pending_);
                    pending_.clear();
                }
            }
            p = lf + 1;
            state_ = State::LineStart;
        }
    }

    // The last line may lack its LF.
    void Finish()
    {
        if (state_ == State::Header)
            HeaderLine(pending_);
        pending_.clear();
        state_ = State::LineStart;
    }

private:
    enum class State { LineStart, Skipping, Header };

    void HeaderLine(std::string_view line) { builder_.Hunk(ReadHunkHeader(line)); }

    BlockBuilder &builder_;
    State state_ = State::LineStart;
    std::string pending_;
};

// The outcome once the whole output has been read: blocks, or nothing at all
// (identical files), or text that is no difference.
ResultCode Conclude(BlockBuilder &builder, std::int64_t outputSize)
{
    if (builder.Consistent() && (builder.Appended() > 0 || outputSize <= 0))
        return ResultCode::Done;
    builder.Discard();
    LMX_WARNING("diff.exe failed");
    return ResultCode::DiffOutputUnusable;
}

// Reads all of `fd` through `reader`; false on a read error.
bool ReadAll(int fd, DiffLineReader &reader, std::int64_t &total)
{
    constexpr std::size_t ChunkSize = std::size_t(1) << 20;
    struct stat info
    {};
    const std::size_t expected =
        fstat(fd, &info) == 0 && info.st_size >= 0 ? std::size_t(info.st_size) : ChunkSize;
    const std::size_t capacity = std::clamp<std::size_t>(expected + 1, 4096, ChunkSize);
    const std::unique_ptr<char[]> buffer(new char[capacity]);
    total = 0;
    for (;;) {
        const ssize_t got = read(fd, buffer.get(), capacity);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        reader.Feed(buffer.get(), std::size_t(got));
        total += got;
    }
}

} // namespace

std::ostream &operator<<(std::ostream &os, const Block &block)
{
    static const char *const names[] = {"RightOnly", "LeftOnly", "Different", "Same", "Removed"};
    const auto kind = std::size_t(block.kind);
    os << (kind < std::size(names) ? names[kind] : "?") << " " << block.firstRow << ".."
       << block.lastRow;
    return os;
}

ResultCode ParseDiffOutput(const rare::String &path, std::vector<Block> &blocks)
{
    const rare::UniqueFd fd(open(path.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC));
    return ParseDiffOutput(fd.Get(), blocks);
}

ResultCode ParseDiffOutput(int fd, std::vector<Block> &blocks)
{
    BlockBuilder builder(blocks);
    DiffLineReader reader(builder);
    std::int64_t size = 0;
    if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0 || !ReadAll(fd, reader, size)) {
        builder.Discard();
        LMX_WARNING("cannot load diff results");
        return ResultCode::DiffOutputUnusable;
    }
    reader.Finish();
    return Conclude(builder, size);
}

ResultCode ParseDiffText(std::string_view output, std::vector<Block> &blocks)
{
    BlockBuilder builder(blocks);
    DiffLineReader reader(builder);
    reader.Feed(output.data(), output.size());
    reader.Finish();
    return Conclude(builder, std::int64_t(output.size()));
}

} // namespace lmx
