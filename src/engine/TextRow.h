// One row of a text comparison and its display segments.
#pragma once

#include "src/engine/ComparisonJob.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace lmx {

// Display segments: one byte each.  The low seven bits give the type, bit 7
// marks a segment that is part of an inline difference.
namespace Segment {
constexpr std::uint8_t Tab = 0;
constexpr std::uint8_t Space = 1;
constexpr std::uint8_t LineEnd = 2;  // present only when a CR or LF follows the shown text
constexpr std::uint8_t RunBase = 10; // RunBase + n: a run of n other bytes, n = 1..MaxRun
constexpr int MaxRun = 117;
constexpr std::uint8_t Marked = 0x80;
constexpr std::uint8_t TypeMask = 0x7F;
constexpr int MaxCount = 255; // a line needing more shows its first 255 segments
} // namespace Segment

// The segments of one line on one side: at most 255 codes.  A value type:
// copying copies the codes (merge edits copy segments between rows).  Short
// lists live inside the object, longer ones in one heap block, so a row of
// ordinary lines costs no allocation for its segments.
class SegmentArray
{
public:
    SegmentArray() { std::memset(bytes_, 0, sizeof bytes_); }
    SegmentArray(const std::uint8_t *codes, int count);
    SegmentArray(const SegmentArray &other);
    SegmentArray(SegmentArray &&other) noexcept;
    SegmentArray &operator=(const SegmentArray &other);
    SegmentArray &operator=(SegmentArray &&other) noexcept;
    ~SegmentArray() { Free(); }

    // Replaces the codes; count is cut to Segment::MaxCount.
    void Assign(const std::uint8_t *codes, int count);
    void Clear();

    int Count() const { return bytes_[CountAt]; }
    bool IsEmpty() const { return Count() == 0; }
    const std::uint8_t *Data() const { return IsLocal() ? bytes_ : Heap(); }
    std::uint8_t operator[](int i) const { return Data()[i]; }
    const std::uint8_t *begin() const { return Data(); }
    const std::uint8_t *end() const { return Data() + Count(); }

    friend bool operator==(const SegmentArray &a, const SegmentArray &b)
    {
        return a.Count() == b.Count() && std::memcmp(a.Data(), b.Data(), a.Count()) == 0;
    }

private:
    static constexpr int LocalCapacity = 15;
    static constexpr int CountAt = 15;

    bool IsLocal() const { return Count() <= LocalCapacity; }
    std::uint8_t *Heap() const;
    void Free();

    // Codes in place while Count() <= LocalCapacity, otherwise a heap
    // pointer in the first bytes; the last byte is the count.
    alignas(8) std::uint8_t bytes_[16];
};

// One line pair of the side-by-side display.  A row never owns its text: it
// points into a file buffer of the job (or, after merge edits, into the other
// side's buffer or to EmptyLineText), so it lives no longer than its job.
class TextRow : public ResultItem
{
public:
    TextRow() = default;
    explicit TextRow(RowKind k)
        : ResultItem(k)
    {}

    // Exchanges side 0 and side 2 of every field, the base fields included
    // (for rows held outside a job).
    void SwapSides();
    // The same for the text fields only (lineNo, text, segments, length).
    void SwapTextSides();

    // Line number in its file from 0; -1 when the row has no line there.
    std::array<std::int32_t, SideCount> lineNo = {-1, -1, -1};
    // Start of the line; null when the row has no line on that side.
    std::array<const char *, SideCount> text{};
    std::array<SegmentArray, SideCount> segments;
    // Display length in bytes without the line end, at most MaxLineLength.
    std::array<std::uint16_t, SideCount> length{};
};

// The shared text of an inserted empty line: the one pointer that is not
// inside a file buffer.
inline constexpr char EmptyLineText[] = "\r\n";

// Longest displayed part of a line; the rest is kept but not displayed.
constexpr int MaxLineLength = 2000;

// The display segments of one line: `length` shown bytes at `text`, then a
// line-end segment when `hasLineEnd`.  `marks` is null (nothing marked) or
// holds one mark per shown byte, plus one for the line end when
// `hasLineEnd`; a non-zero mark sets Segment::Marked.  A line that is valid
// UTF-8 is never cut inside a character, and a character is marked when any
// of its bytes is; other lines are taken byte by byte.
SegmentArray BuildSegmentArray(const char *text, int length, bool hasLineEnd,
                               const std::uint8_t *marks);

} // namespace lmx
