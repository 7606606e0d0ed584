// Outside text (a file name, a path) as one painted line shows it.
#pragma once

#include <QString>

namespace lmx {

// `text` with every character that would break the line, turn its
// direction or vanish replaced by a visible stand-in, so the line shows
// what the text holds and is never steered by it: the C0 controls and DEL
// by their control pictures (U+2400 + c, U+2421; a line feed shows as
// U+240A), the C1 controls, the line and paragraph separators, the
// bidirectional marks, embeddings, overrides and isolates, and lone
// surrogates (bytes of a name that is not UTF-8) by U+FFFD.  Draw the
// result with Qt::TextSingleLine | Qt::TextForceLeftToRight.
QString SingleLineText(const QString &text);

} // namespace lmx
