// One line of a compared file as HTML text, the way the text panes show it.
#pragma once

#include "src/engine/text/DisplayRuns.h"

#include <cstddef>

namespace lmx {

// The most that one shown byte of a line writes: a tab of MaxTabStop
// columns with its mark, "»" and then "&nbsp;" and " " alternately.
constexpr std::size_t WidestEscapedByte = 2 + (MaxTabStop / 2) * 6 + (MaxTabStop / 2 - 1);
// Room that EscapeLine may need: the shown bytes of a line at their widest,
// the widest end ("&nbsp;"), and eight bytes that a word copy may write past
// the text.
constexpr std::size_t EscapedLineRoom =
    static_cast<std::size_t>(MaxLineLength) * WidestEscapedByte + 6 + 8;

// Writes the bytes of a file line (its line end included) to `out` as HTML
// text in UTF-8 and answers the end of what was written; `out` has room for
// EscapedLineRoom bytes.  A line that is valid UTF-8 is copied as such; any
// other line is read as Windows-1252, so the page stays valid UTF-8.  What
// is written is what the runs of the line show (DisplayRuns): a line longer
// than a row shows ends in "…".
//
// - Tab: up to the next multiple of tabStop columns (a character is one
//   column), as "&nbsp;" and spaces alternately; with showWhiteSpace the
//   first column is "»".
// - Space: "·" with showWhiteSpace; otherwise a space, and in a run of
//   spaces "&nbsp;" and spaces alternately, beginning with "&nbsp;".
// - Line feed: "¶" with showWhiteSpace, else "&nbsp;"; carriage return: "␍"
//   with showWhiteSpace, else nothing; "&", "<", ">", '"': entities; other
//   control bytes: a space.
char *EscapeLine(const char *bytes, std::size_t size, const LineStyle &style, char *out);

} // namespace lmx
