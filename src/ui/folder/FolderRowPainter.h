// The one painter of a folder row: for the left and the right side the cell
// in its colour, the change marker in the gutter, the entry's icon, its
// name, and on a Different row the note of how the side differs; between
// them the divider line.  It draws on any QPainter with the fonts and
// resolution it is given (the list on screen, printed pages) and keeps
// nothing of the rows it draws.
//
// A side's column, from its left edge: the gutter (15 pixels), the icon
// column (19 pixels, scaled), then the name up to the column's end.  The
// connector band around the divider (9 pixels, scaled, on each side) is
// filled with the cells' colours but holds no content.
#pragma once

#include "src/engine/settings/Colours.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

class QPainter;

namespace lmx {

class FolderItem;
class IconCache;

constexpr int FolderGutterWidth = 15;
constexpr int FolderIconColumn = 19;     // scaled
constexpr int FolderConnectorMargin = 9; // scaled
// The smallest row height of the list (scaled vertically).
constexpr int FolderMinimumRowHeight = 18;

// Where one side of a row stands, in x.
struct FolderCellLayout
{
    int cellLeft = 0; // the cell, filled in the side's colour: [cellLeft, cellRight)
    int cellRight = 0;
    int gutterLeft = 0; // the gutter, then the icon column, then the name
    int iconLeft = 0;
    int nameLeft = 0;
    int columnRight = 0; // where the name and the note are clipped

    friend bool operator==(const FolderCellLayout &, const FolderCellLayout &) = default;
};

// Side `side` (0 or 2) of a row whose left pane starts at `left`, whose
// divider line (one pixel, scaled) stands at `divider` and whose right pane
// ends before `right`; `resolution` is the device's horizontal dots per
// inch (96 on screen).
FolderCellLayout FolderCell(int side, int left, int divider, int right, int resolution);

// The left edge of a note `noteWidth` wide: right-aligned at `columnRight`,
// but never left of `nameEnd` (a long name pushes the note right, where
// the column clips it).  The painter leaves a gap of 4 pixels (scaled)
// after a name.
int NoteLeft(int nameEnd, int columnRight, int noteWidth);

// The text a row shows on `side` as its name (the entry name, made a plain
// single line), or empty where the side shows none.
QString ShownEntryName(const FolderItem &row, int side);
// The note of a Different row on `side`: "(" the parts joined by ", " ")";
// empty for other kinds and when no part applies.
QString ShownNote(const FolderItem &row, int side);

// What one paint of folder rows draws with.
struct FolderRowStyle
{
    QFont textFont;
    QFont smallFont; // the note: the text font's face at nine tenths
    int resolution = 96;
    // The change markers, by side and that side's flags; a null image (or
    // no function) draws none.  Never drawn while printing.
    std::function<QImage(int side, std::uint8_t flags)> marker;
    bool printing = false;
    QBrush divider = QBrush(Qt::gray);
};

class FolderRowPainter
{
public:
    // All borrowed, for as long as the painter is used; `icons` may be null
    // (no icons).
    FolderRowPainter(const FolderRowStyle &style, const Colours &colours, IconCache *icons);

    // Draws `row` one row tall from `top`, `height` pixels, its panes
    // [left, divider) and (divider, right).  Resolves the row's icon on its
    // first paint (hence the row is not const).
    void DrawRow(QPainter &painter, FolderItem &row, int left, int divider, int right, int top,
                 int height) const;

private:
    void DrawSide(QPainter &painter, FolderItem &row, int side, const FolderCellLayout &cell,
                  int top, int height) const;
    void DrawMarker(QPainter &painter, const FolderItem &row, int side, int x, int top,
                    int height) const;
    void DrawIcon(QPainter &painter, FolderItem &row, int side, int x, int top, int height) const;

    const FolderRowStyle &style_;
    const Colours &colours_;
    IconCache *icons_;
};

} // namespace lmx
