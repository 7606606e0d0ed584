#include "src/engine/text/InlineDiffer.h"

#include <algorithm>

namespace lmx {

namespace {

inline std::size_t Ones(std::uint64_t x)
{
    return static_cast<std::size_t>(__builtin_popcountll(x));
}

// The walk over a table of cells (i, j), the length of the longest common
// subsequence of a[i..) and b[j..): equal bytes are taken together;
// otherwise it advances on b when advancing on a is strictly worse, else on
// a.  Marks the common bytes 0 and answers where a or b ran out.
template<typename Cell>
InlineDiffer::Position Walk(std::string_view a, std::string_view b, std::uint8_t *marksA,
                            std::uint8_t *marksB, const Cell &cell)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            marksA[i++] = 0;
            marksB[j++] = 0;
        } else if (cell(i + 1, j) < cell(i, j + 1)) {
            ++j;
        } else {
            ++i;
        }
    }
    return {i, j};
}

} // namespace

InlineDiffer::Position InlineDiffer::TableWalk(std::string_view a, std::string_view b,
                                               std::uint8_t *marksA, std::uint8_t *marksB)
{
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    const std::size_t width = m + 1;
    table_.resize((n + 1) * width);
    // Cell (i, j): length of the longest common subsequence of a[i..n) and
    // b[j..m).  Row i is filled from row i + 1.
    std::uint16_t *below = &table_[n * width];
    std::fill(below, below + width, 0);
    for (std::size_t i = n; i-- > 0;) {
        std::uint16_t *row = &table_[i * width];
        row[m] = 0;
        const char ai = a[i];
        for (std::size_t j = m; j-- > 0;) {
            const std::uint16_t skip = std::max(below[j], row[j + 1]);
            row[j] = ai == b[j] ? static_cast<std::uint16_t>(below[j + 1] + 1) : skip;
        }
        below = row;
    }
    auto cell = [&](std::size_t i, std::size_t j) { return table_[i * width + j]; };
    return Walk(a, b, marksA, marksB, cell);
}

// The same walk with the table kept as bit vectors (the bit-parallel
// longest-common-subsequence recurrence), 64 cells to a word.  Row k holds
// the cells of the suffixes of length k of `a`: with x = a reversed and y = b
// reversed, its bit t is 0 exactly when the common subsequence of x[0..k)
// and y[0..t+1) is one longer than that with y[0..t).  A cell is then a
// count of zero bits, and the walk reads the very values of the table.
// The walk counts bits all the time: on x86-64 it comes in a version for
// processors with a population-count instruction, chosen when loading.
// (Not under ThreadSanitizer: the choosing runs while the program is
// loaded, before the sanitizer's run-time is ready, and crashes.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("popcnt", "default")))
#endif
InlineDiffer::Position
InlineDiffer::BitWalk(std::string_view a, std::string_view b, std::uint8_t *marksA,
                      std::uint8_t *marksB)
{
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    const std::size_t words = (m + 63) / 64;
    // Match masks over y = b reversed, for the bytes that b holds.
    masks_.resize(256 * words);
    bool inB[256] = {};
    for (std::size_t t = 0; t < m; ++t) {
        const unsigned char c = static_cast<unsigned char>(b[t]);
        if (!inB[c])
            std::fill_n(&masks_[c * words], words, 0);
        inB[c] = true;
    }
    for (std::size_t t = 0; t < m; ++t)
        masks_[static_cast<unsigned char>(b[m - 1 - t]) * words + t / 64] |= 1ull << (t % 64);
    rows_.resize((n + 1) * words);
    std::fill_n(rows_.begin(), words, ~0ull);
    for (std::size_t k = 1; k <= n; ++k) {
        const std::uint64_t *v = &rows_[(k - 1) * words];
        std::uint64_t *next = &rows_[k * words];
        const unsigned char c = static_cast<unsigned char>(a[n - k]);
        if (!inB[c]) {
            std::copy_n(v, words, next);
            continue;
        }
        const std::uint64_t *match = &masks_[c * words];
        unsigned long long carry = 0;
        for (std::size_t w = 0; w < words; ++w) {
            const unsigned long long u = v[w] & match[w];
            unsigned long long sum;
            const bool c1 = __builtin_uaddll_overflow(v[w], u, &sum);
            const bool c2 = __builtin_uaddll_overflow(sum, carry, &sum);
            carry = c1 || c2;
            next[w] = sum | (v[w] & ~match[w]);
        }
    }
    // Set bits before each word of each row, so that a cell costs one count.
    onesBefore_.resize((n + 1) * words);
    for (std::size_t k = 0; k <= n; ++k) {
        std::size_t ones = 0;
        for (std::size_t w = 0; w < words; ++w) {
            onesBefore_[k * words + w] = static_cast<std::uint32_t>(ones);
            ones += Ones(rows_[k * words + w]);
        }
    }
    // Cell (i, j) = zero bits among the first m - j bits of row n - i.
    auto cell = [&](std::size_t i, std::size_t j) {
        const std::size_t row = (n - i) * words;
        const std::size_t bits = m - j;
        const std::size_t w = bits / 64;
        std::size_t ones = w < words ? onesBefore_[row + w] : 0;
        if (w == words) // bits == m, a whole number of words
            ones = onesBefore_[row + words - 1] + Ones(rows_[row + words - 1]);
        else if (bits % 64)
            ones += Ones(rows_[row + w] & ((1ull << (bits % 64)) - 1));
        return bits - ones;
    };
    return Walk(a, b, marksA, marksB, cell);
}

void InlineDiffer::CompareFullTable(std::string_view a, std::string_view b,
                                    std::vector<std::uint8_t> &marksA,
                                    std::vector<std::uint8_t> &marksB)
{
    marksA.assign(a.size(), 1);
    marksB.assign(b.size(), 1);
    TableWalk(a, b, marksA.data(), marksB.data());
}

// The walk over the whole pair, with two exact shortcuts:
//  - the common prefix is what the walk takes first anyway;
//  - with the common suffix S of the rest cut off, every cell of the middle
//    table is the full table's less |S|, so the walk decides alike while it
//    is inside both middles.  When it has used one middle up, the full walk
//    would go on through the other middle's leftover and meet S; it can
//    decide differently only if a leftover byte equals the first byte of S.
//    Such a pair is finished with the table of what remains.
// The walks use the bit-vector table (BitWalk), which holds the same cells.
void InlineDiffer::Compare(std::string_view a, std::string_view b,
                           std::vector<std::uint8_t> &marksA, std::vector<std::uint8_t> &marksB)
{
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    marksA.assign(n, 1);
    marksB.assign(m, 1);
    const std::size_t limit = std::min(n, m);
    std::size_t prefix = 0;
    while (prefix < limit && a[prefix] == b[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < limit - prefix && a[n - 1 - suffix] == b[m - 1 - suffix])
        ++suffix;
    std::fill(marksA.begin(), marksA.begin() + prefix, 0);
    std::fill(marksB.begin(), marksB.begin() + prefix, 0);

    const std::string_view middleA = a.substr(prefix, n - prefix - suffix);
    const std::string_view middleB = b.substr(prefix, m - prefix - suffix);
    Position end{0, 0};
    if (!middleA.empty() && !middleB.empty())
        end = BitWalk(middleA, middleB, marksA.data() + prefix, marksB.data() + prefix);
    const std::string_view leftoverA = middleA.substr(end.i);
    const std::string_view leftoverB = middleB.substr(end.j);
    const bool walkMeetsSuffix =
        suffix > 0 && (leftoverA.find(a[n - suffix]) != std::string_view::npos ||
                       leftoverB.find(a[n - suffix]) != std::string_view::npos);
    if (walkMeetsSuffix) {
        const std::size_t i = prefix + end.i;
        const std::size_t j = prefix + end.j;
        BitWalk(a.substr(i), b.substr(j), marksA.data() + i, marksB.data() + j);
        return;
    }
    std::fill(marksA.end() - suffix, marksA.end(), 0);
    std::fill(marksB.end() - suffix, marksB.end(), 0);
}

} // namespace lmx
