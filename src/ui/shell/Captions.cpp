/*
 * Each function builds a new string from its arguments and touches no window; the caller sets the
 * result.
 */
#include "src/ui/shell/Captions.h"

namespace lmx {

QString MainCaption(const QString &frameTitle, const QString *activeChildTitle, bool childMaximized)
{
    if (!activeChildTitle || childMaximized)
        return frameTitle;
    return frameTitle + QStringLiteral(" - ") + *activeChildTitle;
}

QString TabText(const QString &title)
{
    // Cut first, so the limit counts the title's own characters: 254 "&" still come out as 508.
    QString text = title.left(TabTextLimit);
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

QString WindowTitleText(const QString &title)
{
    QString text = title;
    text.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return text;
}

} // namespace lmx
