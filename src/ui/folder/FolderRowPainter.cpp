/*
 * Paints one side of a folder row from back to front: the cell colour, the gutter marker, the
 * icon, and last the name and note. DrawSide works out the left edges once through FolderCell and
 * hands them to the drawing steps. What text appears is decided by free functions that return an
 * empty string when there is nothing to draw. The name and the icon ask the same question of the
 * row, so a removed entry loses both. The one change made to a row is its icon index, filled in
 * when first needed.
 */
#include "src/ui/folder/FolderRowPainter.h"

#include "gui/IconCache.h"
#include "gui/QtColour.h"
#include "gui/SingleLineText.h"
#include "src/engine/folder/FolderItem.h"
#include "src/engine/report/FolderReport.h"
#include "src/platform/QtString.h"
#include "src/ui/folder/FolderCommandRules.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace lmx {

namespace {

constexpr int MarkerSize = 9;
constexpr int MarkerIndent = 3;
// Between a name and a note pushed against it (scaled).
constexpr int NoteGap = 4;

// Multiplies before dividing, so the fraction is dropped once, at the end: 19 pixels at 120 dpi
// are 2280 / 96 = 23.
constexpr int Scaled(int pixels, int resolution)
{
    return pixels * resolution / 96;
}

constexpr int TextFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextForceLeftToRight;

// Whether `side` of the row shows an entry (its name and icon).
bool ShowsEntry(const FolderItem &row, int side)
{
    // The flag is tested as well as the kind: a side that has an entry by its kind still shows
    // nothing once Removed is set.
    return HasEntryOn(row.kind, side) && (row.flags[side] & RowFlag::Removed) == 0;
}

} // namespace

FolderCellLayout FolderCell(int left, int resolution)
{
    FolderCellLayout cell;
    // The gutter is added unscaled and the icon column scaled: a cell at 100 on a 192 dpi device
    // has its icon at 115 and its name at 115 + 38 = 153.
    cell.iconLeft = left + FolderGutterWidth;
    cell.nameLeft = cell.iconLeft + Scaled(FolderIconColumn, resolution);
    return cell;
}

int NoteLeft(int nameEnd, int columnRight, int noteWidth)
{
    // With the column ending at 200 and a note 50 wide, a name ending at 120 leaves the note at
    // 150; a name ending at 180 moves it to 180, and its last 30 pixels fall outside.
    return std::max(nameEnd, columnRight - noteWidth);
}

QString ShownEntryName(const FolderItem &row, int side)
{
    if (!ShowsEntry(row, side))
        return {};
    return SingleLineText(ToQString(row.EntryName(side)));
}

QString ShownNote(const FolderItem &row, int side)
{
    if (row.kind != RowKind::Different)
        return {};
    return ToQString(DifferenceNote(row, side));
}

FolderRowPainter::FolderRowPainter(const FolderRowStyle &style, const Colours &colours,
                                   IconCache *icons)
    : style_(style)
    , colours_(colours)
    , icons_(icons)
{}

void FolderRowPainter::DrawSide(QPainter &painter, FolderItem &row, int side, int left, int right,
                                int top, int height) const
{
    painter.fillRect(QRect(left, top, right - left, height),
                     ToQColor(colours_.CellColour(side, row.kind)));
    const FolderCellLayout cell = FolderCell(left, style_.resolution);
    // The test is for inequality, not for a higher number, so a side whose version returns to its
    // baseline loses its marker again.
    if (!style_.printing && row.version[side] != row.baselineVersion[side])
        DrawMarker(painter, row, side, left, top, height);
    DrawIcon(painter, row, side, cell.iconLeft, top, height);
    DrawTexts(painter, row, side, cell.nameLeft, right, top, height);
}

void FolderRowPainter::DrawTexts(QPainter &painter, const FolderItem &row, int side, int left,
                                 int right, int top, int height) const
{
    const QString name = ShownEntryName(row, side);
    const QString note = ShownNote(row, side);
    const int columnWidth = right - left;
    // Leaving here, before the save below, keeps save and restore paired.
    if ((name.isEmpty() && note.isEmpty()) || columnWidth <= 0)
        return;
    painter.save();
    painter.setClipRect(QRect(left, top, columnWidth, height));
    painter.setPen(Qt::black);
    // Starting at the cell's edge lets a note without a name use the full width.
    int nameEnd = left;
    if (!name.isEmpty()) {
        painter.setFont(style_.textFont);
        // Measured for the painter's own device, because the same font has other pixel widths on a
        // printer than on the screen, and the note is placed from this sum.
        nameEnd += QFontMetrics(style_.textFont, painter.device()).horizontalAdvance(name);
        // The rectangle grows to the name's full width, so the clip set above does the cutting: a
        // name of 120 in a column of 80 shows its first 80 pixels.
        painter.drawText(QRect(left, top, std::max(columnWidth, nameEnd - left), height), TextFlags,
                         name);
    }
    if (!note.isEmpty()) {
        painter.setFont(style_.smallFont);
        const int noteWidth =
            QFontMetrics(style_.smallFont, painter.device()).horizontalAdvance(note);
        const int gap = name.isEmpty() ? 0 : Scaled(NoteGap, style_.resolution);
        const int x = NoteLeft(nameEnd + gap, right, noteWidth);
        painter.drawText(QRect(x, top, noteWidth, height), TextFlags, note);
    }
    painter.restore();
}

void FolderRowPainter::DrawMarker(QPainter &painter, const FolderItem &row, int side, int x,
                                  int top, int height) const
{
    if (!style_.marker)
        return;
    // The function gets the flags of this side alone and may answer a null image.
    const QImage image = style_.marker(side, row.flags[side]);
    if (!image.isNull())
        painter.drawImage(QPoint(x + MarkerIndent, top + (height - MarkerSize) / 2), image);
}

void FolderRowPainter::DrawIcon(QPainter &painter, FolderItem &row, int side, int x, int top,
                                int height) const
{
    if (!icons_ || !ShowsEntry(row, side))
        return;
    // The index found is stored in the row, so later paints skip the lookup; a negative index
    // draws no icon, and the name keeps its place.
    if (row.iconIndex == IconUnresolved)
        row.iconIndex = icons_->IndexFor(row.icon);
    if (row.iconIndex < 0)
        return;
    // 16 pixels at 96 dpi: on paper as large as on the screen.
    const int size = Scaled(IconCache::IconSize, style_.resolution);
    icons_->IconAt(row.iconIndex).paint(&painter, QRect(x, top + (height - size) / 2, size, size));
}

} // namespace lmx
