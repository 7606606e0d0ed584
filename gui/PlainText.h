// Text from outside (paths, file names, box texts) as Qt shows it: never as
// markup.
#pragma once

#include <QString>

namespace lmx {

// A tool tip that shows `text` as written: Qt takes a tool tip that looks
// like markup for rich text, so the text is escaped inside a paragraph that
// keeps its spaces.  Empty for an empty text (no tool tip).
inline QString PlainToolTip(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace lmx
