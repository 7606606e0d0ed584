#include "src/engine/text/TextRow.h"

#include "rare/Report.h"
#include "src/engine/text/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lmx {

SegmentArray::SegmentArray(const SegmentArray &other)
{
    *this = other;
}

void PackedWord48::TooWide(std::uint64_t value)
{
    LMX_FATAL("address %#llx does not fit in 48 bits", static_cast<unsigned long long>(value));
}

SegmentArray &SegmentArray::operator=(const SegmentArray &other)
{
    if (this == &other)
        return *this;
    if (other.Owned()) {
        Assign(other.Data(), other.Count());
    } else {
        Free();
        word_ = other.word_;
    }
    return *this;
}

SegmentArray &SegmentArray::operator=(SegmentArray &&other) noexcept
{
    if (this != &other) {
        Free();
        word_ = other.word_;
        other.word_ = PackedWord48();
    }
    return *this;
}

SegmentArray SegmentArray::Shared(const std::uint8_t *block)
{
    SegmentArray array;
    array.word_.Set(reinterpret_cast<std::uintptr_t>(block));
    return array;
}

void SegmentArray::Free()
{
    if (Owned())
        std::free(const_cast<std::uint8_t *>(Block()));
    word_ = PackedWord48();
}

void SegmentArray::Assign(const std::uint8_t *codes, int count)
{
    count = std::clamp(count, 0, Segment::MaxCount);
    std::uint8_t *block = nullptr;
    if (count > 0) {
        // Copied before the old block goes: codes may point into it.
        block = static_cast<std::uint8_t *>(std::malloc(count + 1));
        if (!block)
            LMX_OUT_OF_MEMORY();
        block[0] = static_cast<std::uint8_t>(count);
        std::memcpy(block + 1, codes, count);
    }
    Free();
    if (block)
        word_.Set(reinterpret_cast<std::uintptr_t>(block) | OwnedBit);
}

const std::uint8_t *SegmentPool::Store(const std::uint8_t *codes, int count)
{
    count = std::clamp(count, 0, Segment::MaxCount);
    // An even size keeps every block at an even address.
    const std::size_t need = (static_cast<std::size_t>(count) + 2) & ~std::size_t(1);
    if (static_cast<std::size_t>(end_ - next_) < need) {
        constexpr std::size_t ChunkBytes = 256 * 1024;
        std::unique_ptr<std::uint8_t[]> chunk(new (std::nothrow) std::uint8_t[ChunkBytes]);
        if (!chunk)
            LMX_OUT_OF_MEMORY();
        if (!chunks_.empty())
            usedEnds_.push_back(next_);
        next_ = chunk.get();
        end_ = next_ + ChunkBytes;
        chunks_.push_back(std::move(chunk));
    }
    std::uint8_t *block = next_;
    next_ += need;
    block[0] = static_cast<std::uint8_t>(count);
    std::memcpy(block + 1, codes, count);
    return block;
}

SegmentArray SegmentPool::Add(const std::uint8_t *codes, int count)
{
    return count > 0 ? SegmentArray::Shared(Store(codes, count)) : SegmentArray();
}

SegmentArray SegmentPool::Append(const std::uint8_t *codes, int count)
{
    const std::uint8_t *block = Store(codes, count);
    return block[0] > 0 ? SegmentArray::Shared(block) : SegmentArray();
}

void SegmentPool::Clear()
{
    chunks_.clear();
    usedEnds_.clear();
    next_ = end_ = nullptr;
}

const std::uint8_t *SegmentPool::UsedEnd(std::size_t chunk) const
{
    return chunk < usedEnds_.size() ? usedEnds_[chunk] : next_;
}

SegmentArray SegmentPool::Reader::Next()
{
    if (!at_)
        at_ = pool_->chunks_.empty() ? nullptr : pool_->chunks_[0].get();
    if (at_ && at_ == pool_->UsedEnd(chunk_) && chunk_ + 1 < pool_->chunks_.size())
        at_ = pool_->chunks_[++chunk_].get();
    if (!at_ || at_ == pool_->UsedEnd(chunk_))
        return SegmentArray();
    const std::uint8_t *block = at_;
    at_ += (static_cast<std::size_t>(block[0]) + 2) & ~std::size_t(1);
    return block[0] > 0 ? SegmentArray::Shared(block) : SegmentArray();
}

namespace {

constexpr std::size_t SlotSize = (sizeof(TextRow) + 7) / 8 * 8; // a free slot holds a pointer

// The slots one thread has claimed: runs of adjacent slots, the current one
// at hand, each further one described in its own first slot.
class ClaimedSlots
{
public:
    void Add(char *first, std::size_t slots)
    {
        if (next_ == end_) {
            next_ = first;
            end_ = first + slots * SlotSize;
            return;
        }
        auto *run = reinterpret_cast<Run *>(first);
        *run = Run{more_, slots};
        more_ = run;
    }
    // A claimed slot, or null when none is left.
    void *Take()
    {
        if (next_ == end_) {
            if (!more_)
                return nullptr;
            Run *run = more_;
            more_ = run->more;
            next_ = reinterpret_cast<char *>(run);
            end_ = next_ + run->slots * SlotSize;
        }
        void *slot = next_;
        next_ += SlotSize;
        return slot;
    }
    bool IsEmpty() const { return next_ == end_ && !more_; }

private:
    struct Run
    {
        Run *more;
        std::size_t slots;
    };
    static_assert(sizeof(Run) <= SlotSize);

    char *next_ = nullptr;
    char *end_ = nullptr;
    Run *more_ = nullptr;
};

// Fixed-size slots for rows, carved from large chunks.  Shared by every
// thread (workers build rows, the user-interface thread frees them), so one
// mutex guards it; when the last row goes, the chunks go back too.
class RowSlab
{
public:
    void *Allocate()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++live_;
        return Take();
    }

    // `count` slots at once, as runs of adjacent slots (a free slot is a
    // run of one), so that taking them costs the lock a step per run, not
    // per slot; they count as live until they are given back or used.
    ClaimedSlots Claim(std::size_t count)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        live_ += count;
        ClaimedSlots claim;
        while (count > 0) {
            char *first;
            std::size_t slots = 1;
            if (free_) {
                first = reinterpret_cast<char *>(free_);
                free_ = free_->next;
                --freeCount_;
            } else {
                if (next_ == end_)
                    NextChunk();
                slots = std::min(count, static_cast<std::size_t>(end_ - next_) / SlotSize);
                first = next_;
                next_ += slots * SlotSize;
            }
            claim.Add(first, slots);
            count -= slots;
        }
        return claim;
    }

    // Gives back the claimed slots that were not used.
    void Unclaim(ClaimedSlots &claim)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        while (void *slot = claim.Take()) {
            auto *free = static_cast<Slot *>(slot);
            free->next = free_;
            free_ = free;
            ++freeCount_;
            --live_;
        }
        if (live_ == 0)
            FreeAll();
    }

private:
    // A free slot; called with the mutex held.
    void *Take()
    {
        if (free_) {
            Slot *slot = free_;
            free_ = slot->next;
            --freeCount_;
            return slot;
        }
        if (next_ == end_)
            NextChunk();
        void *slot = next_;
        next_ += SlotSize;
        return slot;
    }

    // A reserved chunk, or a new one, to carve from; with the mutex held.
    void NextChunk()
    {
        char *chunk;
        if (!spare_.empty()) {
            chunk = spare_.back();
            spare_.pop_back();
        } else {
            chunk = NewChunk();
            chunks_.push_back(chunk);
        }
        next_ = chunk;
        end_ = chunk + ChunkBytes;
    }

public:
    void Release(void *row)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto *slot = static_cast<Slot *>(row);
        slot->next = free_;
        free_ = slot;
        ++freeCount_;
        if (--live_ == 0)
            FreeAll();
    }

    // Makes room for `count` more rows in memory already touched, so that
    // building them later takes no page faults.  The chunks are filled
    // outside the lock: other threads go on meanwhile.
    void Reserve(std::size_t count)
    {
        std::size_t available;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            available = freeCount_ + (end_ - next_) / SlotSize + spare_.size() * SlotsPerChunk;
        }
        for (; available < count; available += SlotsPerChunk) {
            char *chunk = NewChunk();
            // One write per page brings it in.  (Not memset to zero: a
            // compiler may turn malloc and memset into calloc, which
            // touches nothing.)
            volatile char *page = chunk;
            for (std::size_t at = 0; at < ChunkBytes; at += 4096)
                page[at] = 1;
            std::lock_guard<std::mutex> lock(mutex_);
            chunks_.push_back(chunk);
            spare_.push_back(chunk);
        }
    }

    // Gives every chunk back when no row lives (a reservation unused).
    void Trim()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (live_ == 0)
            FreeAll();
    }

private:
    struct Slot
    {
        Slot *next;
    };
    static constexpr std::size_t SlotsPerChunk = 8192;
    static constexpr std::size_t ChunkBytes = SlotsPerChunk * SlotSize;

    static char *NewChunk()
    {
        auto *chunk = static_cast<char *>(std::malloc(ChunkBytes));
        if (!chunk)
            LMX_OUT_OF_MEMORY();
        return chunk;
    }

    void FreeAll()
    {
        for (char *chunk : chunks_)
            std::free(chunk);
        chunks_.clear();
        spare_.clear();
        free_ = nullptr;
        freeCount_ = 0;
        next_ = end_ = nullptr;
    }

    std::mutex mutex_;
    Slot *free_ = nullptr;
    std::size_t freeCount_ = 0;
    char *next_ = nullptr;
    char *end_ = nullptr;
    std::size_t live_ = 0;
    std::vector<char *> chunks_; // every chunk, for freeing
    std::vector<char *> spare_;  // reserved chunks not carved yet
};

// Never destroyed: rows may still be freed while the process ends.
RowSlab &Slab()
{
    static RowSlab *slab = new RowSlab;
    return *slab;
}

// The sanitizers see each row as a heap block of its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool UseSlab = false;
#else
constexpr bool UseSlab = true;
#endif

} // namespace

// Slots that this thread claimed for the rows it is about to make.
thread_local ClaimedSlots claimed;

// ResultItem's operator new tells a text row by its size.
static_assert(sizeof(ResultItem) != sizeof(TextRow));
// A file of short lines takes more memory as rows than as bytes: every byte
// of a row counts tens of millions of times.
static_assert(sizeof(TextRow) <= 56);

void *TextRowSlot(std::size_t size)
{
    if (!UseSlab || size != sizeof(TextRow))
        return nullptr;
    if (void *slot = claimed.Take())
        return slot;
    return Slab().Allocate();
}

void TextRow::ClaimSlots(std::size_t count)
{
    if (!UseSlab || count == 0)
        return;
    ReturnSlots();
    claimed = Slab().Claim(count);
}

void TextRow::ReturnSlots()
{
    if (UseSlab && !claimed.IsEmpty())
        Slab().Unclaim(claimed);
}

void TextRow::ReserveRows(std::size_t count)
{
    if (UseSlab)
        Slab().Reserve(count);
}

void TextRow::TrimRows()
{
    if (UseSlab)
        Slab().Trim();
}

void DestroyTextRow(ResultItem *item)
{
    auto *row = static_cast<TextRow *>(item);
    row->~TextRow();
    if (UseSlab)
        Slab().Release(row);
    else
        ::operator delete(row);
}

std::unique_ptr<TextRow> TextRow::ForMergeSide(RowKind k)
{
    auto row = std::make_unique<TextRow>(k);
    row->mergeSide_ = true;
    return row;
}

const SegmentArray &TextRow::Segments(int side) const
{
    static const SegmentArray none;
    const int at = Place(side);
    return at >= 0 ? segments_[at] : none;
}

void TextRow::NoPlaceFor(int side) const
{
    LMX_FATAL("a %s row has no place for a line on side %d", mergeSide_ ? "merge-side" : "compared",
              side);
}

void TextRow::SwapSides()
{
    SwapResultSides();
    SwapTextSides();
}

void TextRow::SwapTextSides()
{
    if (mergeSide_)
        return;
    std::swap(lineNo_[0], lineNo_[1]);
    std::swap(text_[0], text_[1]);
    std::swap(segments_[0], segments_[1]);
    std::swap(length_[0], length_[1]);
}

namespace {

// Runs, tabs and spaces of an ASCII line without marks, sixteen bytes at a
// time where the processor allows.  Answers -1 on a byte above 0x7F before
// the codes are complete, leaving the line to the general walk.
int PlainAsciiCodes(const char *text, int length, bool hasLineEnd, std::uint8_t *out)
{
    int count = 0;
    int runStart = 0;
    auto emitRun = [&](int end) {
        int bytes = end - runStart;
        for (; bytes > Segment::MaxRun && count < Segment::MaxCount; bytes -= Segment::MaxRun)
            out[count++] = Segment::RunBase + Segment::MaxRun;
        if (bytes > 0 && count < Segment::MaxCount)
            out[count++] = static_cast<std::uint8_t>(Segment::RunBase + bytes);
    };
    auto emitBlank = [&](int at) {
        emitRun(at);
        if (count < Segment::MaxCount)
            out[count++] = text[at] == ' ' ? Segment::Space : Segment::Tab;
        runStart = at + 1;
    };
    int i = 0;
#if defined(__SSE2__)
    const __m128i spaces = _mm_set1_epi8(' ');
    const __m128i tabs = _mm_set1_epi8('\t');
    for (; i + 16 <= length && count < Segment::MaxCount; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        if (_mm_movemask_epi8(bytes) != 0)
            return -1;
        unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, spaces), _mm_cmpeq_epi8(bytes, tabs))));
        for (; blanks; blanks &= blanks - 1)
            emitBlank(i + __builtin_ctz(blanks));
    }
#endif
    for (; i < length && count < Segment::MaxCount; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            return -1;
        if (c == ' ' || c == '\t')
            emitBlank(i);
    }
    emitRun(length);
    if (hasLineEnd && count < Segment::MaxCount)
        out[count++] = Segment::LineEnd;
    return count;
}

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
    std::uint8_t *codes;
    int count = 0;

    bool IsFull() const { return count == Segment::MaxCount; }
    void Emit(std::uint8_t code, bool marked)
    {
        if (!IsFull())
            codes[count++] = marked ? (code | Segment::Marked) : code;
    }
    void EmitRun(int bytes, bool marked)
    {
        if (bytes > 0)
            Emit(static_cast<std::uint8_t>(Segment::RunBase + bytes), marked);
    }
};

// The walk for any line: marks, and characters of valid UTF-8 as units.
int GeneralCodes(const char *text, int length, bool hasLineEnd, const std::uint8_t *marks,
                 std::uint8_t *codes)
{
    SegmentWriter out{codes};
    const bool utf8 = !IsAscii(text, length) && IsValidUtf8(text, length);
    // A run of other bytes starts after a blank or a cut at MaxRun bytes,
    // and the MaxRun bytes count from there; a change of mark splits the
    // run into pieces without starting a new count.
    int runStart = 0;
    int pieceStart = 0;
    bool pieceMarked = false;
    int i = 0;
    while (i < length && !out.IsFull()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int width = utf8 ? Utf8SequenceLength(c) : 1;
        const bool marked = marks && (width == 1 ? marks[i] != 0 : AnyMarked(marks, i, width));
        if (c == '\t' || c == ' ') {
            out.EmitRun(i - pieceStart, pieceMarked);
            out.Emit(c == '\t' ? Segment::Tab : Segment::Space, marked);
            runStart = pieceStart = i + 1;
        } else {
            if (i > runStart && i + width - runStart > Segment::MaxRun) {
                out.EmitRun(i - pieceStart, pieceMarked);
                runStart = pieceStart = i;
            } else if (i > pieceStart && marked != pieceMarked) {
                out.EmitRun(i - pieceStart, pieceMarked);
                pieceStart = i;
            }
            if (i == pieceStart)
                pieceMarked = marked;
        }
        i += width;
    }
    if (!out.IsFull())
        out.EmitRun(length - pieceStart, pieceMarked);
    if (hasLineEnd)
        out.Emit(Segment::LineEnd, marks && marks[length]);
    return out.count;
}

// Whether `count` codes (MaxCount, so some may have been left out) stand
// for all `length` bytes and the line end when `lineEnd`.
bool CoversLine(const std::uint8_t *codes, int count, int length, bool lineEnd)
{
    if (lineEnd)
        return (codes[count - 1] & Segment::TypeMask) == Segment::LineEnd;
    int covered = 0;
    for (int k = 0; k < count; ++k) {
        const int type = codes[k] & Segment::TypeMask;
        covered += type == Segment::Tab || type == Segment::Space ? 1 : type - Segment::RunBase;
    }
    return covered == length;
}

} // namespace

int BuildSegmentCodes(const char *text, int length, LineTail tail, const std::uint8_t *marks,
                      std::uint8_t *out)
{
    const bool lineEnd = tail == LineTail::LineEnd;
    int count = -1;
    if (!marks)
        count = PlainAsciiCodes(text, length, lineEnd, out);
    if (count < 0)
        count = GeneralCodes(text, length, lineEnd, marks, out);
    // A display must be able to tell that the line goes on: a Cut comes
    // last, in place of the last code when there is no room.
    if (tail == LineTail::Cut ||
        (count == Segment::MaxCount && !CoversLine(out, count, length, lineEnd))) {
        if (count == Segment::MaxCount)
            --count;
        out[count++] = Segment::Cut;
    }
    return count;
}

SegmentArray BuildSegmentArray(const char *text, int length, LineTail tail,
                               const std::uint8_t *marks)
{
    std::uint8_t codes[Segment::MaxCount];
    return SegmentArray(codes, BuildSegmentCodes(text, length, tail, marks, codes));
}

LineTail LineTailOf(const char *text, const LineStep &step, const char *end)
{
    if (step.displayLength > step.length)
        return LineTail::Cut;
    const char *after = text + step.length;
    return after < end && (*after == '\r' || *after == '\n') ? LineTail::LineEnd : LineTail::None;
}

const char *SkipLines(const char *from, const char *end, std::size_t count)
{
    for (; count > 0; --count) {
        if (from >= end)
            return nullptr;
        const void *lf = std::memchr(from, '\n', end - from);
        from = lf ? static_cast<const char *>(lf) + 1 : end;
    }
    return from;
}

std::size_t LineIndex::Build(const char *begin, const char *end)
{
    starts_.clear();
    std::size_t lines = 0;
    for (const char *p = begin; p < end; ++lines) {
        if (lines % Step == 0)
            starts_.push_back(p);
        const void *lf = std::memchr(p, '\n', end - p);
        p = lf ? static_cast<const char *>(lf) + 1 : end;
    }
    return lines;
}

const char *LineIndex::Find(const char *begin, const char *end, std::size_t line) const
{
    if (starts_.empty())
        return SkipLines(begin, end, line);
    const std::size_t mark = std::min(line / Step, starts_.size() - 1);
    return SkipLines(starts_[mark], end, line - mark * Step);
}

LineStep NextLine(const char *cursor, const char *end)
{
    if (const char *emptyEnd = EmptyLineTextEnd(cursor))
        return {emptyEnd, 0, 0};
    const char *lf = static_cast<const char *>(std::memchr(cursor, '\n', end - cursor));
    const char *next = lf ? lf + 1 : end;
    int shown = static_cast<int>(next - cursor);
    if (lf) {
        --shown;
        if (shown > 0 && lf[-1] == '\r')
            --shown;
    }
    int cut = std::min(shown, MaxLineLength);
    // Never cut inside a UTF-8 character: step back over its continuation
    // bytes (at most three) to the byte that starts it.
    if (cut < shown) {
        int back = 0;
        while (back < 3 && (static_cast<unsigned char>(cursor[cut - back]) & 0xC0) == 0x80)
            ++back;
        const unsigned char lead = static_cast<unsigned char>(cursor[cut - back]);
        if (back > 0 && lead >= 0xC0 && Utf8SequenceLength(lead) > back)
            cut -= back;
    }
    return {next, shown, static_cast<std::uint16_t>(cut)};
}

} // namespace lmx
