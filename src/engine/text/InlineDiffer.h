// Character-level differences of a changed line pair.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lmx {

// Marks the bytes of two lines that are not part of their longest common
// subsequence, exactly as the table walk over the whole pair would: from the
// start, equal bytes are taken together; otherwise the walk advances on the
// right when the left step is strictly worse, else on the left.  Keeps its
// table between pairs, so a job allocates it once.
class InlineDiffer
{
public:
    // marksA gets a.size() marks, marksB b.size(): 0 common, 1 different.
    void Compare(std::string_view a, std::string_view b, std::vector<std::uint8_t> &marksA,
                 std::vector<std::uint8_t> &marksB);

    // The plain full-table walk, without shortcuts: the reference that the
    // shortcuts are tested against.
    void CompareFullTable(std::string_view a, std::string_view b, std::vector<std::uint8_t> &marksA,
                          std::vector<std::uint8_t> &marksB);

    // Where a walk stopped: a used up (i), or b (j).
    struct Position
    {
        std::size_t i, j;
    };

private:
    // The plain walk over a and b: marks their common bytes 0 (leaving the
    // others as they are) and answers where it stopped, with a or b used up.
    Position TableWalk(std::string_view a, std::string_view b, std::uint8_t *marksA,
                       std::uint8_t *marksB);

    // The same walk over the table kept as bit vectors, 64 cells a word.
    Position BitWalk(std::string_view a, std::string_view b, std::uint8_t *marksA,
                     std::uint8_t *marksB);

    std::vector<std::uint16_t> table_;      // the plain table
    std::vector<std::uint64_t> rows_;       // the bit-vector table
    std::vector<std::uint64_t> masks_;      // per byte value: where it occurs in b
    std::vector<std::uint32_t> onesBefore_; // per row and word: set bits before it
};

} // namespace lmx
