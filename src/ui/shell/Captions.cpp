#include "src/ui/shell/Captions.h"

#include "rare/Locale.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"

namespace lmx {

QString MainCaption(const QString &frameTitle, const QString *activeChildTitle, bool childMaximized)
{
    if (!activeChildTitle || childMaximized)
        return frameTitle;
    return frameTitle + QStringLiteral(" - ") + *activeChildTitle;
}

QString TabText(const QString &title)
{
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

QString DifferenceCountText(int count)
{
    rare::String number;
    rare::FormatInt(number, count, true);
    const rare::String noun =
        rare::LoadResString(count == 1 ? StrDifferenceSingular : StrDifferencePlural);
    return ToQString(rare::LoadResStringFormatted(StrDifferenceCount, number, noun));
}

} // namespace lmx
