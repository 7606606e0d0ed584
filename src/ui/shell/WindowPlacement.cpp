/*
 * Turns window state into the ten-number settings text and back. PlacementOf and FormatPlacement
 * serve the saving direction; DecidePlacement parses the text again, rejects what cannot be used
 * and checks a normal rectangle against the screens. Nothing here touches a window, so the caller
 * applies the result.
 */
#include "src/ui/shell/WindowPlacement.h"

#include <cstdio>

namespace lmx {

namespace {

// Overlapping or touching, with right and bottom exclusive on both sides.
bool Reaches(const QRect &window, const QRect &area)
{
    // The comparisons include equality, so a shared edge is enough: a window at x 1920 still
    // reaches an area that spans 0 to 1920.
    return window.x() <= area.x() + area.width() && window.y() <= area.y() + area.height() &&
           window.x() + window.width() >= area.x() && window.y() + window.height() >= area.y();
}

} // namespace

WindowPlacement PlacementOf(bool maximized, bool minimized, const QRect &normalGeometry)
{
    WindowPlacement placement;
    placement.flags = maximized ? WindowPlacement::RestoreMaximized : 0;
    // Minimized wins over maximized here, while the flag above still remembers the maximized
    // state.
    placement.showCommand = minimized   ? WindowPlacement::ShowMinimized
                            : maximized ? WindowPlacement::ShowMaximized
                                        : WindowPlacement::ShowNormal;
    placement.left = normalGeometry.x();
    placement.top = normalGeometry.y();
    // Not QRect::right(), which is one less: x 100 and width 800 must store 900.
    placement.right = normalGeometry.x() + normalGeometry.width();
    placement.bottom = normalGeometry.y() + normalGeometry.height();
    return placement;
}

QString FormatPlacement(const WindowPlacement &p)
{
    char text[160];
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCommand,
                  p.minX, p.minY, p.maxX, p.maxY, p.left, p.top, p.right, p.bottom);
    return QString::fromLatin1(text);
}

bool ParsePlacement(const QString &text, WindowPlacement &out)
{
    const QByteArray bytes = text.toUtf8();
    WindowPlacement p;
    if (std::sscanf(bytes.constData(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &p.flags, &p.showCommand,
                    &p.minX, &p.minY, &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom) != 10)
        return false;
    // Assigned only once all ten numbers are read, so a failed parse leaves the caller's value
    // alone.
    out = p;
    return true;
}

PlacementRestore DecidePlacement(const QString &text, const QList<QRect> &workAreas)
{
    PlacementRestore restore;
    WindowPlacement p;
    if (text.isEmpty() || !ParsePlacement(text, p) || p.left >= p.right || p.top >= p.bottom)
        return restore;
    // Tested before the show state, so a maximized window that was minimized when saved (flags 2,
    // show 2) comes back maximized.
    if (p.flags & WindowPlacement::RestoreMaximized) {
        restore.kind = PlacementRestore::Maximized;
        return restore;
    }
    // Saved minimized (or maximized without the flag): nothing to restore.
    if (p.showCommand & 2u)
        return restore;
    for (const QRect &area : workAreas) {
        if (Reaches(p.NormalRect(), area)) {
            restore.kind = PlacementRestore::Normal;
            restore.normal = p.NormalRect();
            break;
        }
    }
    return restore;
}

} // namespace lmx
