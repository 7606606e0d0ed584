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
    // Marks the output as no consistent difference: nothing more is built.
    void Reject() { consistent_ = false; }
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

// How a form's numbers divide: so many for left lines (one number, or the
// first and last of a range), then so many for right lines; and its letter.
struct FormShape
{
    int left = 0;
    int right = 0;
    char letter = 0;
};

FormShape ShapeOf(HunkForm form)
{
    switch (form) {
    case HunkForm::None:
        break;
    case HunkForm::Change22:
        return {2, 2, 'c'};
    case HunkForm::Change21:
        return {2, 1, 'c'};
    case HunkForm::Change12:
        return {1, 2, 'c'};
    case HunkForm::Change11:
        return {1, 1, 'c'};
    case HunkForm::Delete2:
        return {2, 1, 'd'};
    case HunkForm::Delete1:
        return {1, 1, 'd'};
    case HunkForm::Add2:
        return {1, 2, 'a'};
    case HunkForm::Add1:
        return {1, 1, 'a'};
    }
    return {};
}

// The lines of one side's numbers; counted in 64 bits, so that no range
// wraps to none.
std::uint64_t LineCount(const std::uint32_t *numbers, int count)
{
    return count == 2 ? std::uint64_t(std::uint32_t(numbers[1] - numbers[0])) + 1 : 1;
}

// The content lines that follow a hunk header: `left` lines beginning with
// "<", for a change the "---" separator, then `right` lines beginning with
// ">".  A deletion names the right line it follows, an addition the left
// one: neither brings that line.
struct HunkBody
{
    std::uint64_t left = 0;
    bool separator = false;
    std::uint64_t right = 0;
};

HunkBody BodyOf(const HunkHeader &header)
{
    const FormShape shape = ShapeOf(header.form);
    if (shape.letter == 0)
        return {};
    const std::uint64_t left = LineCount(header.numbers, shape.left);
    const std::uint64_t right = LineCount(header.numbers + shape.left, shape.right);
    return {shape.letter == 'a' ? 0 : left, shape.letter == 'c', shape.letter == 'd' ? 0 : right};
}

// The extent grown by a header: its last left and its last right number.
void Extend(DiffExtent &extent, const HunkHeader &header)
{
    const FormShape shape = ShapeOf(header.form);
    if (shape.letter == 0)
        return;
    extent.left = std::max(extent.left, header.numbers[shape.left - 1]);
    extent.right = std::max(extent.right, header.numbers[shape.left + shape.right - 1]);
}

// ---------------------------------------------------------------------------
// Lines of the output.

// Splits the output into lines at LF only, whatever the size of the pieces it
// is fed, and hands the hunk headers to a BlockBuilder.  Content lines ("<",
// ">"), the "---" separator and the "\ No newline" remark are skipped with
// memchr and never copied; only a header line cut by a piece boundary is.
// Each header must be followed by the body it announces, and no content line
// may come without one: a diff that answers a bare header, or more or fewer
// lines than its header says, did not write normal format.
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
            if (state_ == State::LineStart)
                state_ = Classify(*p);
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

    const DiffExtent &Extent() const { return extent_; }

    // The last line may lack its LF.
    void Finish()
    {
        if (state_ == State::Header)
            HeaderLine(pending_);
        pending_.clear();
        state_ = State::LineStart;
        if (body_.left > 0 || body_.separator || body_.right > 0)
            builder_.Reject(); // the output ends inside a hunk
    }

private:
    enum class State { LineStart, Skipping, Header };

    // What the line that begins with `c` is: the next line of the body
    // when one is due (the output is rejected when it is not the one due);
    // else a header, or text that no form matches, which is ignored.  Once
    // the output is rejected every line is skipped.
    State Classify(char c)
    {
        if (!builder_.Consistent() || c == '\\')
            return State::Skipping;
        char due = 0;
        if (body_.left > 0) {
            --body_.left;
            due = '<';
        } else if (body_.separator) {
            body_.separator = false;
            due = '-';
        } else if (body_.right > 0) {
            --body_.right;
            due = '>';
        } else if (c != '<' && c != '>') {
            return c == '-' ? State::Skipping : State::Header;
        }
        if (c != due)
            builder_.Reject();
        return State::Skipping;
    }

    void HeaderLine(std::string_view line)
    {
        const HunkHeader header = ReadHunkHeader(line);
        builder_.Hunk(header);
        body_ = BodyOf(header);
        Extend(extent_, header);
    }

    BlockBuilder &builder_;
    State state_ = State::LineStart;
    std::string pending_;
    HunkBody body_; // what is still due of the last hunk's body
    DiffExtent extent_;
};

// The outcome once the whole output has been read: blocks, or nothing at all
// (identical files), or text that is no difference.
ResultCode Conclude(BlockBuilder &builder, const DiffLineReader &reader, std::int64_t outputSize,
                    DiffExtent *extent)
{
    if (builder.Consistent() && (builder.Appended() > 0 || outputSize <= 0)) {
        if (extent)
            *extent = reader.Extent();
        return ResultCode::Done;
    }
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

namespace {

// Parses what `fd` holds from its current offset on; `rewound` is false
// when the caller could not put it at its start.
ResultCode ParseFrom(int fd, bool rewound, std::vector<Block> &blocks, DiffExtent *extent)
{
    BlockBuilder builder(blocks);
    DiffLineReader reader(builder);
    std::int64_t size = 0;
    if (fd < 0 || !rewound || !ReadAll(fd, reader, size)) {
        builder.Discard();
        LMX_WARNING("cannot load diff results");
        return ResultCode::DiffOutputUnusable;
    }
    reader.Finish();
    return Conclude(builder, reader, size, extent);
}

} // namespace

// A file opened here is read from its start without seeking, so that a pipe
// (which cannot seek) is read too.
ResultCode ParseDiffOutput(const rare::String &path, std::vector<Block> &blocks, DiffExtent *extent)
{
    const rare::UniqueFd fd(open(path.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC));
    return ParseFrom(fd.Get(), true, blocks, extent);
}

ResultCode ParseDiffOutput(int fd, std::vector<Block> &blocks, DiffExtent *extent)
{
    return ParseFrom(fd, fd >= 0 && lseek(fd, 0, SEEK_SET) == 0, blocks, extent);
}

ResultCode ParseDiffText(std::string_view output, std::vector<Block> &blocks, DiffExtent *extent)
{
    BlockBuilder builder(blocks);
    DiffLineReader reader(builder);
    reader.Feed(output.data(), output.size());
    reader.Finish();
    return Conclude(builder, reader, std::int64_t(output.size()), extent);
}

} // namespace lmx
