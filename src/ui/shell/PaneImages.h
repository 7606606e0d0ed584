// The images that every text pane shares, from the bundle: the change
// markers and the pattern of the divider line.  Each marker is one image
// with transparency (the image and its mask in one).
#pragma once

#include <QBrush>
#include <QImage>

#include <cstdint>

namespace lmx {

// Marker images by what happened to a side's line since the last save.
constexpr int MarkerOtherLineLeft = 158;  // side 0 shows the other side's line
constexpr int MarkerOtherLineRight = 160; // side 2 likewise
constexpr int MarkerRemoved = 162;        // the line was taken out
constexpr int MarkerChanged = 164;        // any other change
constexpr int MarkerInserted = 170;       // copied, moved or inserted lines
constexpr int DividerPattern = 153;

// The markers are this tall, centred in their row.
constexpr int MarkerSize = 9;

// The marker image of a side whose flags are `flags` (RowFlag bits).
int MarkerImageId(int side, std::uint8_t flags);

// An image of the registered bundle by id (":/images/image-<id>.png"),
// loaded once; a null image when the bundle has none.  User-interface
// thread.
const QImage &PaneImage(int id);

// The brush of the divider line (the pattern of image 153; plain grey
// without it).
QBrush DividerBrush();

} // namespace lmx
