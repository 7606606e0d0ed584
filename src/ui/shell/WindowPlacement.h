// The main window's placement as the settings keep it: the value
// "MainFrame" in section "Settings", ten numbers
// "flags,show,minX,minY,maxX,maxY,left,top,right,bottom".  The rectangle is
// the restored (normal) window's, right and bottom exclusive.  Plain
// arithmetic, apart from the window it is taken from or applied to.
#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace lmx {

inline constexpr char PlacementKey[] = "MainFrame";

struct WindowPlacement
{
    // flags: 2 when the window was maximized.
    static constexpr unsigned RestoreMaximized = 2;
    // The show states: normal 1, minimized 2, maximized 3 (the bit of value
    // 2 marks the minimized and maximized states).
    static constexpr unsigned ShowNormal = 1;
    static constexpr unsigned ShowMinimized = 2;
    static constexpr unsigned ShowMaximized = 3;

    unsigned flags = 0;
    unsigned showCommand = ShowNormal;
    int minX = -1, minY = -1; // minimized and maximized positions: none here
    int maxX = -1, maxY = -1;
    int left = 0, top = 0, right = 0, bottom = 0;

    QRect NormalRect() const { return QRect(left, top, right - left, bottom - top); }
};

// The placement of a window in these states, with its normal geometry.
WindowPlacement PlacementOf(bool maximized, bool minimized, const QRect &normalGeometry);

QString FormatPlacement(const WindowPlacement &placement);
// False when fewer than ten numbers parse.
bool ParsePlacement(const QString &text, WindowPlacement &out);

// What the main window does with a stored placement when it comes up.
struct PlacementRestore
{
    enum Kind {
        Default,   // nothing usable: the default position and size
        Maximized, // maximized, at the default normal position
        Normal,    // restored at `normal`
    };
    Kind kind = Default;
    QRect normal;
};

// The decision for the stored `text`: Default when it is empty, fewer than
// ten numbers parse, the normal rectangle is empty, the window was saved
// minimized, or the rectangle neither overlaps nor touches any of the
// screens' `workAreas`; Maximized when it was saved maximized.
PlacementRestore DecidePlacement(const QString &text, const QList<QRect> &workAreas);

} // namespace lmx
