// One row of a text comparison and its display segments.
#pragma once

#include "src/engine/job/ComparisonJob.h"
#include "src/engine/text/PackedPointer.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace lmx {

// Display segments: one byte each.  The low seven bits give the type, bit 7
// marks a segment that is part of an inline difference.
namespace Segment {
constexpr std::uint8_t Tab = 0;
constexpr std::uint8_t Space = 1;
constexpr std::uint8_t LineEnd = 2; // present only when a CR or LF follows the shown text
// The line goes on past the shown text (longer than MaxLineLength, or more
// than MaxCount segments): always the last code, in place of a line end.
constexpr std::uint8_t Cut = 3;
constexpr std::uint8_t RunBase = 10; // RunBase + n: a run of n other bytes, n = 1..MaxRun
constexpr int MaxRun = 117;
constexpr std::uint8_t Marked = 0x80;
constexpr std::uint8_t TypeMask = 0x7F;
constexpr int MaxCount = 255; // a line needing more shows its first 254 and a Cut
} // namespace Segment

// The segments of one line on one side: at most 255 codes.  A value type:
// copying gives equal codes (merge edits copy segments between rows).
//
// Six bytes: a pointer to one block [count][codes...], or nothing.  The
// rows that a job builds share blocks of that job's SegmentPool (immutable,
// freed with the job, like the file buffers that the rows' text points
// into); copying such an array shares the block.  Codes given by Assign live
// in a block that the array owns, freed with it and copied with it.
class SegmentArray
{
public:
    SegmentArray() = default;
    SegmentArray(const std::uint8_t *codes, int count) { Assign(codes, count); }
    SegmentArray(const SegmentArray &other);
    SegmentArray(SegmentArray &&other) noexcept
        : word_(other.word_)
    {
        other.word_ = PackedWord48();
    }
    SegmentArray &operator=(const SegmentArray &other);
    SegmentArray &operator=(SegmentArray &&other) noexcept;
    ~SegmentArray() { Free(); }

    // An array on a block [count][codes...] that outlives it (a pool's).
    // The block must be at an even address.
    static SegmentArray Shared(const std::uint8_t *block);

    // Replaces the codes with an owned copy; count is cut to MaxCount.
    void Assign(const std::uint8_t *codes, int count);
    void Clear() { Free(); }

    int Count() const { return word_.IsZero() ? 0 : Block()[0]; }
    bool IsEmpty() const { return Count() == 0; }
    const std::uint8_t *Data() const { return word_.IsZero() ? nullptr : Block() + 1; }
    std::uint8_t operator[](int i) const { return Data()[i]; }
    const std::uint8_t *begin() const { return Data(); }
    const std::uint8_t *end() const { return Data() + Count(); }

    friend bool operator==(const SegmentArray &a, const SegmentArray &b)
    {
        return a.Count() == b.Count() &&
               (a.Count() == 0 || std::memcmp(a.Data(), b.Data(), a.Count()) == 0);
    }

private:
    static constexpr std::uintptr_t OwnedBit = 1; // heap blocks are aligned, pool blocks even

    bool Owned() const { return word_.Get() & OwnedBit; }
    const std::uint8_t *Block() const
    {
        return reinterpret_cast<const std::uint8_t *>(
            static_cast<std::uintptr_t>(word_.Get() & ~OwnedBit));
    }
    void Free();

    PackedWord48 word_;
};

// Storage for the segment blocks of one job: blocks are appended, never
// changed, and freed all at once with the pool.
class SegmentPool
{
public:
    SegmentPool() = default;
    SegmentPool(const SegmentPool &) = delete;
    SegmentPool &operator=(const SegmentPool &) = delete;

    // A shared array of a copy of the codes (count at most MaxCount).  An
    // empty list takes no room and gives an empty array.
    SegmentArray Add(const std::uint8_t *codes, int count);
    // The same, but an empty list is stored too, so that a Reader meets one
    // block per call.
    SegmentArray Append(const std::uint8_t *codes, int count);
    // Drops every block: no array handed out before may be used again.
    void Clear();

    // Where the next block added will be read from.
    struct Position
    {
        std::size_t chunk = 0;
        const std::uint8_t *at = nullptr;
    };
    Position End() const { return {chunks_.empty() ? 0 : chunks_.size() - 1, next_}; }

    // Walks the blocks in the order they were added, from the first (or
    // from a Position End answered).  Only as many blocks as were there
    // when the reading began may be read.
    class Reader
    {
    public:
        explicit Reader(const SegmentPool &pool)
            : pool_(&pool)
        {}
        Reader(const SegmentPool &pool, Position from)
            : pool_(&pool)
            , chunk_(from.chunk)
            , at_(from.at)
        {}
        SegmentArray Next();

    private:
        const SegmentPool *pool_;
        std::size_t chunk_ = 0;
        const std::uint8_t *at_ = nullptr;
    };

private:
    const std::uint8_t *Store(const std::uint8_t *codes, int count);
    const std::uint8_t *UsedEnd(std::size_t chunk) const;

    std::vector<std::unique_ptr<std::uint8_t[]>> chunks_;
    std::vector<std::uint8_t *> usedEnds_; // per chunk but the last: where its blocks end
    std::uint8_t *next_ = nullptr;
    std::uint8_t *end_ = nullptr;
};

// One line pair of the side-by-side display.  A row never owns its text: it
// points into a file buffer of the job (or, after merge edits, into the other
// side's buffer or to an EmptyLineText), so it lives no longer than its job.
//
// A row holds lines on the two compared sides, or, when it was made for the
// merge side (edits give that side its lines as new rows only), on the merge
// side alone; a side that a row does not hold reads as no line.  Two line
// places instead of three keep a row at 56 bytes: the rows of a file of short
// lines take more memory than the file.
class TextRow final : public ResultItem
{
public:
    // A row of the compared sides 0 and 2.
    explicit TextRow(RowKind k = RowKind::Same)
        : ResultItem(Family::Text, k)
    {}
    // A row of the merge side alone.
    static std::unique_ptr<TextRow> ForMergeSide(RowKind k);

    // Rows come by the million: they live in slabs of their own size
    // instead of one heap block each (ResultItem's operator new takes them
    // from TextRowSlot).
    //
    // Prepares memory for `count` more rows ahead of building them (from a
    // thread with time to spare), and gives it back when no row lives.
    static void ReserveRows(std::size_t count);
    static void TrimRows();
    // Takes `count` slots for the rows that the calling thread is about to
    // make, so that making them takes no lock (builders run side by side);
    // ReturnSlots gives back those it did not use.  RowSlotClaim does both.
    static void ClaimSlots(std::size_t count);
    static void ReturnSlots();

    // Start of the line; null when the row has no line on that side.
    const char *Text(int side) const
    {
        const int at = Place(side);
        return at >= 0 ? text_[at] : nullptr;
    }
    // Display length in bytes without the line end, at most MaxLineLength.
    std::uint16_t Length(int side) const
    {
        const int at = Place(side);
        return at >= 0 ? length_[at] : 0;
    }
    const SegmentArray &Segments(int side) const;
    // Line number in its file from 0; -1 when the row has no line there.
    std::int32_t LineNo(int side) const
    {
        const int at = Place(side);
        return at >= 0 ? lineNo_[at] : -1;
    }

    // Writing a line, its segments or its number to a side that the row
    // does not hold is a fault (the process ends), except writing no line
    // there: no text, no segments, number -1.
    void SetLine(int side, const char *text, std::uint16_t length)
    {
        if (const int at = PlaceForWrite(side, text != nullptr || length != 0); at >= 0) {
            text_[at] = text;
            length_[at] = length;
        }
    }
    void SetSegments(int side, SegmentArray segments)
    {
        if (const int at = PlaceForWrite(side, !segments.IsEmpty()); at >= 0)
            segments_[at] = std::move(segments);
    }
    void SetLineNo(int side, std::int32_t number)
    {
        if (const int at = PlaceForWrite(side, number != -1); at >= 0)
            lineNo_[at] = number;
    }

    // Exchanges side 0 and side 2 of every field, the base fields included
    // (for rows held outside a job).
    void SwapSides();
    // The same for the text fields only (line numbers, text, segments,
    // lengths).  A merge-side row keeps its line.
    void SwapTextSides();

private:
    // The place of a side's line: 0 or 1, -1 when the row has none there.
    int Place(int side) const
    {
        if (mergeSide_)
            return side == MergeSide ? 0 : -1;
        return side == LeftSide ? 0 : side == RightSide ? 1 : -1;
    }
    // Place(side); a fault when there is none and a line is written there.
    int PlaceForWrite(int side, bool writesLine) const
    {
        const int at = Place(side);
        if (at < 0 && writesLine)
            NoPlaceFor(side);
        return at;
    }
    [[noreturn]] void NoPlaceFor(int side) const;

    bool mergeSide_ = false;
    std::array<std::int32_t, 2> lineNo_ = {-1, -1};
    std::array<std::uint16_t, 2> length_{};
    std::array<PackedPointer<const char>, 2> text_{};
    std::array<SegmentArray, 2> segments_;
};

class RowSlotClaim
{
public:
    explicit RowSlotClaim(std::size_t count) { TextRow::ClaimSlots(count); }
    RowSlotClaim(const RowSlotClaim &) = delete;
    RowSlotClaim &operator=(const RowSlotClaim &) = delete;
    ~RowSlotClaim() { TextRow::ReturnSlots(); }
};

// The two line ends a line can have (a line is cut at LF only).
enum class LineEnd : std::uint8_t { Lf, CrLf };

// The shared texts of an inserted empty line, one per line end: the only
// line pointers that are not inside a file buffer.  An inserted line takes
// the line end of the lines around it, so a save does not mix line ends.
inline constexpr char EmptyLineLf[] = "\n";
inline constexpr char EmptyLineCrLf[] = "\r\n";

constexpr const char *EmptyLineText(LineEnd end)
{
    return end == LineEnd::CrLf ? EmptyLineCrLf : EmptyLineLf;
}

// The end of `text` when it is one of the empty-line texts, else null.
inline const char *EmptyLineTextEnd(const char *text)
{
    if (text == EmptyLineLf)
        return EmptyLineLf + 1;
    if (text == EmptyLineCrLf)
        return EmptyLineCrLf + 2;
    return nullptr;
}

// Longest displayed part of a line; the rest is kept but not displayed.
constexpr int MaxLineLength = 2000;

// One step over a buffer of lines.
struct LineStep
{
    const char *next = nullptr; // the byte after the line end
    int displayLength = 0;      // bytes without the line end, not cut
    std::uint16_t length = 0;   // the display length cut to MaxLineLength
};

// The line starting at cursor, ending at end at the latest.  An
// EmptyLineText is an empty line of its own (end is not read).
LineStep NextLine(const char *cursor, const char *end);

// What follows the shown bytes of a line.
enum class LineTail : std::uint8_t {
    None,    // nothing: the last line of a file, without a line end
    LineEnd, // the line end: a CR or LF is the next byte
    Cut,     // more of the line, which is not shown
};

// The tail of the line at `text` that `step` measured in a buffer ending at
// `end`.  A line longer than MaxLineLength is cut, even where a CR follows
// the shown bytes.
LineTail LineTailOf(const char *text, const LineStep &step, const char *end);

// The line `count` lines after `from` (at most `end`); null when the buffer
// holds fewer lines.
const char *SkipLines(const char *from, const char *end, std::size_t count);

// Where every Step-th line of a buffer starts, made while the lines are
// counted, so that a builder of a later stretch finds its first line without
// walking every line before it.
class LineIndex
{
public:
    static constexpr std::size_t Step = 4096;

    // Counts the lines of [begin, end) (a last line without its line feed
    // counts) and keeps the start of every Step-th.
    std::size_t Build(const char *begin, const char *end);
    // The start of line `line` of the buffer it was built on, as
    // SkipLines(begin, end, line) answers it, with at most Step - 1 lines
    // walked.  Without Build, SkipLines from begin.
    const char *Find(const char *begin, const char *end, std::size_t line) const;
    void Clear() { starts_ = {}; }

private:
    std::vector<const char *> starts_; // starts_[k]: the start of line k * Step
};

// The display segments of one line: `length` shown bytes at `text`, then a
// line-end segment for the tail LineEnd, a Cut segment for Cut.  `marks` is
// null (nothing marked) or holds one mark per shown byte, plus one for the
// line end; a non-zero mark sets Segment::Marked.  A line that is valid
// UTF-8 is never cut inside a character, and a character is marked when any
// of its bytes is; other lines are taken byte by byte.  Codes that would not
// fit in MaxCount end in a Cut after the first MaxCount - 1.
SegmentArray BuildSegmentArray(const char *text, int length, LineTail tail,
                               const std::uint8_t *marks);

// The same codes written to `out` (room for Segment::MaxCount); answers
// their count.
int BuildSegmentCodes(const char *text, int length, LineTail tail, const std::uint8_t *marks,
                      std::uint8_t *out);

} // namespace lmx
