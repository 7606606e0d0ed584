/*
 * Chooses a line's change marker from its flags and supplies the shared images, which are loaded
 * on first use and kept in one map.
 */
#include "src/ui/shell/PaneImages.h"

#include "src/engine/job/ComparisonJob.h"

#include <map>

namespace lmx {

int MarkerImageId(int side, std::uint8_t flags)
{
    // The order of the tests ranks the flags: Removed together with Copied gives 162, not 170.
    if (flags & RowFlag::Removed)
        return MarkerRemoved;
    if (flags & (RowFlag::OtherLine | RowFlag::OwnLineEqual))
        return side == LeftSide ? MarkerOtherLineLeft : MarkerOtherLineRight;
    if (flags & (RowFlag::Copied | RowFlag::Moved | RowFlag::InsertedEmpty))
        return MarkerInserted;
    return MarkerChanged;
}

const QImage &PaneImage(int id)
{
    static std::map<int, QImage> images;
    auto found = images.find(id);
    // A failed load is stored too, so a missing image is not tried again.
    if (found == images.end())
        found = images.emplace(id, QImage(QStringLiteral(":/images/image-%1.png").arg(id))).first;
    return found->second;
}

QBrush DividerBrush()
{
    const QImage &pattern = PaneImage(DividerPattern);
    return pattern.isNull() ? QBrush(QColor(128, 128, 128)) : QBrush(pattern);
}

} // namespace lmx
