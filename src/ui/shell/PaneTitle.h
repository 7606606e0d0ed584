// The title of a comparison window, composed from its three path boxes: per
// side the short name of a usable text (long names shortened, "*" for a
// modified side) or the hint, joined by string 2011 (two sides) or 2012
// (with the merge side).  The title is plain text; the caption and the tab
// make it safe for Qt (WindowTitleText, TabText).
#pragma once

#include <QString>

#include <array>

namespace lmx {

// Names longer than 23 characters (code points) show as their first 12,
// "..." and their last 8.
inline constexpr int LongestTitleName = 23;
QString ShortenedName(const QString &name);

// What the title shows of one side.
struct TitleSide
{
    bool usable = false; // the box's text is a usable path
    QString shortName;   // its short name, when usable
    bool modified = false;
};
// The side's name: the shortened short name, with "*" when modified; the
// hint when the text is not usable.
QString SideTitleName(const TitleSide &side, const QString &hint);

// String 2011 with the names of sides 0 and 2, or with the merge pane 2012
// with all three.
QString ComposeTitle(const std::array<QString, 3> &names, bool showMergePane);

} // namespace lmx
