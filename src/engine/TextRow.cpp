#include "src/engine/TextRow.h"

#include "rare/Report.h"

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

void SegmentArray::Free()
{
    if (!IsLocal())
        std::free(Heap());
    std::memset(bytes_, 0, sizeof bytes_);
}

void SegmentArray::Assign(const std::uint8_t *codes, int count)
{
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
    bytes_[CountAt] = static_cast<std::uint8_t>(count);
}

void SegmentArray::Clear()
{
    Free();
}

void TextRow::SwapSides()
{
    SwapResultSides();
    std::swap(lineNo[LeftSide], lineNo[RightSide]);
    std::swap(text[LeftSide], text[RightSide]);
    std::swap(segments[LeftSide], segments[RightSide]);
    std::swap(length[LeftSide], length[RightSide]);
}

} // namespace lmx
