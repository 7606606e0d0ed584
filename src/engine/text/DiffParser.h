// Reading GNU diff's normal-format output into blocks of side-by-side rows.
#pragma once

#include "rare/String.h"
#include "src/engine/job/ResultCode.h"
#include "src/engine/job/RowKind.h"

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace lmx {

// A run of rows of the side-by-side model with one kind: RightOnly, LeftOnly,
// Different or Same (never Removed).  Rows are counted from 0; lastRow is
// inclusive.
struct Block
{
    RowKind kind = RowKind::Same;
    std::int32_t firstRow = 0;
    std::int32_t lastRow = 0;

    friend bool operator==(const Block &, const Block &) = default;
};

std::ostream &operator<<(std::ostream &os, const Block &block);

// The forms of a hunk header line in normal format, in the order they are
// tried; c is a change, d a deletion, a an addition.
enum class HunkForm : std::uint8_t {
    None,     // no form matches: the line is ignored
    Change22, // "%u,%uc%u,%u"  L1, L2, R1, R2
    Change21, // "%u,%uc%u"     L1, L2, R1
    Change12, // "%uc%u,%u"     L1, R1, R2
    Change11, // "%uc%u"        L1, R1
    Delete2,  // "%u,%ud%u"     L1, L2, R1
    Delete1,  // "%ud%u"        L1, R1
    Add2,     // "%ua%u,%u"     L1, R1, R2
    Add1,     // "%ua%u"        L1, R1
};

struct HunkHeader
{
    HunkForm form = HunkForm::None;
    std::uint32_t numbers[4] = {}; // as listed for the form, left then right
};

// The highest line of each file that the hunks of an output name: the last
// left number of each header (the end of a changed or deleted range, or the
// line an addition follows) and likewise the last right number.  0 when no
// hunk names a line of that file.  Output that names a line beyond a file's
// end is not the difference of that file.
struct DiffExtent
{
    std::uint32_t left = 0;
    std::uint32_t right = 0;

    // Whether every line named lies within files of these line counts.
    bool Fits(std::size_t leftLines, std::size_t rightLines) const
    {
        return left <= leftLines && right <= rightLines;
    }
};

// Reads one output line (without its LF) exactly as sscanf would with each
// form in turn, taking the first form that yields all of its numbers: "%u"
// skips white space and takes a sign, letters and commas must follow at
// once, and whatever follows the last number is not examined.
HunkHeader ReadHunkHeader(std::string_view line);

// Parses the diff output in the file `path` and appends its blocks to
// `blocks`, in row order and without gaps, from row 0 up to the last row that
// a difference touches (the unchanged rows after it are the caller's to add).
// Returns 0, or 102 with a warning when the file cannot be read or holds text
// from which no consistent difference can be parsed: hunks out of order, or
// a hunk header not followed by exactly the content lines it announces (a
// content line that no header announced included); on 102 `blocks` is left
// as it was.  Empty output (identical files) gives 0 and no block.  With 0,
// `extent` (when given) receives the extent of the hunks, for the caller to
// hold against the files.
ResultCode ParseDiffOutput(const rare::String &path, std::vector<Block> &blocks,
                           DiffExtent *extent = nullptr);
// The same for the file open as `fd`, read from its start.
ResultCode ParseDiffOutput(int fd, std::vector<Block> &blocks, DiffExtent *extent = nullptr);

// The same rules applied to output held in memory.
ResultCode ParseDiffText(std::string_view output, std::vector<Block> &blocks,
                         DiffExtent *extent = nullptr);

} // namespace lmx
