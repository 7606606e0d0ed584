/*
 * Swaps unwanted UTF-16 units one for one in a copy, so the result has the input's length and
 * positions in it match.
 */
#include "gui/SingleLineText.h"

namespace lmx {

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool IsDirectionControl(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The stand-in for `c`, or `c` itself.
char16_t Shown(char16_t c)
{
    if (c < 0x20)
        return static_cast<char16_t>(0x2400 + c);
    // DEL needs its own case: 0x2400 + 0x7F would give 0x247F, not its picture.
    if (c == 0x7F)
        return 0x2421;
    if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || IsDirectionControl(c))
        return Replacement;
    return c;
}

} // namespace

QString SingleLineText(const QString &text)
{
    QString shown = text;
    const qsizetype size = shown.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = shown.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size &&
            QChar::isLowSurrogate(shown.at(i + 1).unicode())) {
            // Steps over the low half too, which on its own would be taken for a lone surrogate
            // and replaced.
            ++i;
            continue;
        }
        const char16_t replaced = QChar::isSurrogate(c) ? Replacement : Shown(c);
        if (replaced != c)
            shown[i] = QChar(replaced);
    }
    return shown;
}

} // namespace lmx
