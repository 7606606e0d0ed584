// One line of a compared file as HTML text, the way the text panes show it.
#pragma once

#include "src/engine/text/DisplayRuns.h"

#include <cstddef>

namespace lmx {

// The escaped text of a line stops once it reaches this many bytes; the
// piece that crosses the limit is still written whole.
constexpr std::size_t EscapedLineLimit = 1024;
// Room that EscapeLine may need: the limit plus the largest piece.
constexpr std::size_t EscapedLineRoom = EscapedLineLimit + 128;

// Writes the bytes of a file line (its line end included) to `out` as HTML
// text in UTF-8 and answers the end of what was written; `out` has room for
// EscapedLineRoom bytes.  A line that is valid UTF-8 is copied as such; any
// other line is read as Windows-1252, so the page stays valid UTF-8.
//
// - Tab: up to the next multiple of tabStop columns (a character is one
//   column), as "&nbsp;" and spaces alternately; with showWhiteSpace the
//   first column is "»".
// - Space: "·" with showWhiteSpace; otherwise a space, and in a run of
//   spaces "&nbsp;" and spaces alternately, beginning with "&nbsp;".
// - Line feed: "¶" with showWhiteSpace, else "&nbsp;"; carriage return:
//   nothing; "&", "<", ">", '"': entities; other control bytes: a space.
char *EscapeLine(const char *bytes, std::size_t size, const LineStyle &style, char *out);

} // namespace lmx
