/*
 * Encodes a line's bytes as one-byte display codes and keeps such a list in a 16-byte object that
 * holds either the codes or a heap pointer. BuildSegmentArray scans the text, gathers codes in a
 * SegmentWriter and passes them to a SegmentArray. There Assign picks the storage form, and Free
 * returns the object to the empty local form, so the count in the last byte tells which form is in
 * use.
 */
#include "src/engine/TextRow.h"

#include "rare/Report.h"
#include "src/engine/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace lmx {

SegmentArray::SegmentArray(const std::uint8_t *codes, int count)
    : SegmentArray()
{
    Assign(codes, count);
}

SegmentArray::SegmentArray(const SegmentArray &other)
    : SegmentArray()
{
    Assign(other.Data(), other.Count());
}

SegmentArray::SegmentArray(SegmentArray &&other) noexcept
{
    // The raw bytes carry a heap pointer along, so the block changes owner without a copy. Zeroing
    // the source sets its count to 0, and its destructor then frees nothing.
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    std::memset(other.bytes_, 0, sizeof other.bytes_);
}

SegmentArray &SegmentArray::operator=(const SegmentArray &other)
{
    if (this != &other)
        Assign(other.Data(), other.Count());
    return *this;
}

SegmentArray &SegmentArray::operator=(SegmentArray &&other) noexcept
{
    if (this != &other) {
        Free();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        std::memset(other.bytes_, 0, sizeof other.bytes_);
    }
    return *this;
}

std::uint8_t *SegmentArray::Heap() const
{
    std::uint8_t *heap;
    std::memcpy(&heap, bytes_, sizeof heap);
    return heap;
}

// Ends in the empty local state, so calling it twice does not free a block twice.
void SegmentArray::Free()
{
    if (!IsLocal())
        std::free(Heap());
    std::memset(bytes_, 0, sizeof bytes_);
}

void SegmentArray::Assign(const std::uint8_t *codes, int count)
{
    // The count has to fit in one byte; a negative one gives an empty list.
    count = std::clamp(count, 0, Segment::MaxCount);
    // Copy first: codes may point into this array.
    std::uint8_t local[LocalCapacity];
    std::uint8_t *heap = nullptr;
    if (count <= LocalCapacity) {
        std::memcpy(local, codes, count);
    } else {
        heap = static_cast<std::uint8_t *>(std::malloc(count));
        if (!heap)
            LMX_OUT_OF_MEMORY();
        std::memcpy(heap, codes, count);
    }
    Free();
    if (heap)
        std::memcpy(bytes_, &heap, sizeof heap);
    else
        std::memcpy(bytes_, local, count);
    // Written last because Free zeroes it. Fifteen codes fill bytes 0 to 14 and leave this one for
    // the count; sixteen go to the heap.
    bytes_[CountAt] = static_cast<std::uint8_t>(count);
}

void SegmentArray::Clear()
{
    Free();
}

void TextRow::SwapSides()
{
    SwapResultSides();
    SwapTextSides();
}

void TextRow::SwapTextSides()
{
    std::swap(lineNo[LeftSide], lineNo[RightSide]);
    std::swap(text[LeftSide], text[RightSide]);
    std::swap(segments[LeftSide], segments[RightSide]);
    std::swap(length[LeftSide], length[RightSide]);
}

namespace {

bool AnyMarked(const std::uint8_t *marks, int from, int count)
{
    for (int k = from; k < from + count; ++k) {
        if (marks[k])
            return true;
    }
    return false;
}

// Collects at most Segment::MaxCount codes.
struct SegmentWriter
{
    std::uint8_t codes[Segment::MaxCount];
    int count = 0;

    bool IsFull() const { return count == Segment::MaxCount; }
    void Emit(std::uint8_t code, bool marked)
    {
        if (!IsFull())
            codes[count++] = marked ? (code | Segment::Marked) : code;
    }
    void EmitRun(int bytes, bool marked)
    {
        // Blanks next to each other leave runs of zero bytes, which get no code. The longest run
        // gives 10 + 117 = 127, just below the mark bit.
        if (bytes > 0)
            Emit(static_cast<std::uint8_t>(Segment::RunBase + bytes), marked);
    }
};

} // namespace

SegmentArray BuildSegmentArray(const char *text, int length, bool hasLineEnd,
                               const std::uint8_t *marks)
{
    SegmentWriter out;
    // In a UTF-8 line a character is one unit for cutting and marking.
    const bool utf8 = !IsAscii(text, length) && IsValidUtf8(text, length);
    int runStart = 0;
    bool runMarked = false;
    int i = 0;
    while (i < length && !out.IsFull()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int width = utf8 ? Utf8SequenceLength(c) : 1;
        const bool marked = marks && (width == 1 ? marks[i] != 0 : AnyMarked(marks, i, width));
        if (c == '\t' || c == ' ') {
            out.EmitRun(i - runStart, runMarked);
            out.Emit(c == '\t' ? Segment::Tab : Segment::Space, marked);
            runStart = i + 1;
        } else {
            // A run ends where the marking changes or where the next character would take it past
            // MaxRun: 200 unmarked ASCII letters become runs of 117 and 83, codes 127 and 93.
            // Two-byte characters stop at 116 bytes, since one more would make 118.
            if (i > runStart && (marked != runMarked || i + width - runStart > Segment::MaxRun)) {
                out.EmitRun(i - runStart, runMarked);
                runStart = i;
            }
            if (i == runStart)
                runMarked = marked;
        }
        i += width;
    }
    if (!out.IsFull())
        out.EmitRun(length - runStart, runMarked);
    // The line end's mark sits just after those of the text, so marks is read at index length only
    // when there is a line end.
    if (hasLineEnd)
        out.Emit(Segment::LineEnd, marks && marks[length]);
    return SegmentArray(out.codes, out.count);
}

} // namespace lmx
