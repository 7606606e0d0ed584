/*
 * Builds a window title in two steps: SideTitleName settles what one side shows, and ComposeTitle
 * puts the results, indexed by side, into a string resource.
 */
#include "src/ui/shell/PaneTitle.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"

#include <QList>

namespace lmx {

QString ShortenedName(const QString &name)
{
    constexpr int head = 12;
    constexpr int tail = 8;
    // Counting code points keeps a surrogate pair from being cut in half. A name of 24 becomes 12
    // + 3 + 8 = 23.
    const QList<uint> points = name.toUcs4();
    if (points.size() <= LongestTitleName)
        return name;
    const auto *data = reinterpret_cast<const char32_t *>(points.constData());
    return QString::fromUcs4(data, head) + QStringLiteral("...") +
           QString::fromUcs4(data + points.size() - tail, tail);
}

QString SideTitleName(const TitleSide &side, const QString &hint)
{
    if (!side.usable)
        return hint;
    QString name = ShortenedName(side.shortName);
    // Added after shortening, so the mark is never cut off.
    if (side.modified)
        name += QLatin1Char('*');
    return name;
}

QString ComposeTitle(const std::array<QString, 3> &names, bool showMergePane)
{
    const rare::String left = FromQString(names[0]);
    const rare::String right = FromQString(names[2]);
    if (showMergePane)
        return ToQString(
            rare::LoadResStringFormatted(StrThreeSidesTitle, left, FromQString(names[1]), right));
    return ToQString(rare::LoadResStringFormatted(StrTwoSidesTitle, left, right));
}

} // namespace lmx
