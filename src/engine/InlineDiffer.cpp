/*
 * Marks which bytes of two strings belong to a longest common subsequence (mark 0) and which do
 * not (mark 1). Compare hands over to CompareFullTable, which fills a table of subsequence lengths
 * from the ends of the strings and then walks it from their starts. The table is a member, so its
 * memory serves later calls too. Bytes are compared, not characters.
 */
#include "src/engine/InlineDiffer.h"

#include <algorithm>

namespace lmx {

void InlineDiffer::CompareFullTable(std::string_view a, std::string_view b,
                                    std::vector<std::uint8_t> &marksA,
                                    std::vector<std::uint8_t> &marksB)
{
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    const std::size_t width = m + 1;
    // One row and one column more than the strings have bytes, for the empty tails. Time and
    // memory grow with the product of the two lengths.
    table_.resize((n + 1) * width);
    // cell(i, j) is the length of the longest common subsequence of a from i on and b from j on.
    auto cell = [&](std::size_t i, std::size_t j) -> std::uint16_t & {
        return table_[i * width + j];
    };
    for (std::size_t j = 0; j <= m; ++j)
        cell(n, j) = 0;
    // Goes backwards because each cell is made from its neighbours in the next row and the next
    // column.
    for (std::size_t i = n; i-- > 0;) {
        cell(i, m) = 0;
        for (std::size_t j = m; j-- > 0;) {
            if (a[i] == b[j])
                cell(i, j) = cell(i + 1, j + 1) + 1;
            else
                cell(i, j) = std::max(cell(i + 1, j), cell(i, j + 1));
        }
    }
    // Everything starts out as changed and the walk clears the matched bytes. What is left of one
    // string when the other runs out thus stays marked, and an empty string leaves the other fully
    // marked.
    marksA.assign(n, 1);
    marksB.assign(m, 1);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n && j < m) {
        // Equal bytes are matched at once; otherwise the walk goes where the longer subsequence
        // remains, and a tie skips a byte of a. For "ab" and "ba" both ways promise 1, so the
        // first "a" is skipped and the "b"s match: marks 1,0 and 0,1.
        if (a[i] == b[j]) {
            marksA[i++] = 0;
            marksB[j++] = 0;
        } else if (cell(i + 1, j) < cell(i, j + 1)) {
            ++j;
        } else {
            ++i;
        }
    }
}

void InlineDiffer::Compare(std::string_view a, std::string_view b,
                           std::vector<std::uint8_t> &marksA, std::vector<std::uint8_t> &marksB)
{
    CompareFullTable(a, b, marksA, marksB);
}

} // namespace lmx
