// The one painter of a folder row's sides: for the left and the right side
// the cell in its colour, the change marker in the gutter, the entry's icon,
// its name, and on a Different row the note of how the side differs.  It
// draws on any QPainter with the fonts and resolution it is given (the
// list on screen, printed pages) and keeps nothing of the rows it draws.
// The connector band between the two cells is the caller's (the list's
// ConnectorPainter), as in the text panes.
//
// A side's cell, from its left edge: the gutter (15 pixels), the icon
// column (19 pixels, scaled), then the name up to the cell's end.
#pragma once

#include "src/engine/settings/Colours.h"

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
constexpr int FolderIconColumn = 19; // scaled
// The smallest row height of the list (scaled vertically).
constexpr int FolderMinimumRowHeight = 18;

// Where the contents of a side's cell [left, right) start.
struct FolderCellLayout
{
    int iconLeft = 0; // after the gutter
    int nameLeft = 0; // after the icon column; the name and note end at the cell's end

    friend bool operator==(const FolderCellLayout &, const FolderCellLayout &) = default;
};

// The cell starting at `left` on a device of `resolution` horizontal dots
// per inch (96 on screen).
FolderCellLayout FolderCell(int left, int resolution);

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
};

class FolderRowPainter
{
public:
    // All borrowed, for as long as the painter is used; `icons` may be null
    // (no icons).
    FolderRowPainter(const FolderRowStyle &style, const Colours &colours, IconCache *icons);

    // Draws side `side` (0 or 2) of `row` into the cell [left, right) x
    // [top, top + height).  Resolves the row's icon on its first paint
    // (hence the row is not const).
    void DrawSide(QPainter &painter, FolderItem &row, int side, int left, int right, int top,
                  int height) const;

private:
    void DrawMarker(QPainter &painter, const FolderItem &row, int side, int x, int top,
                    int height) const;
    void DrawIcon(QPainter &painter, FolderItem &row, int side, int x, int top, int height) const;
    void DrawTexts(QPainter &painter, const FolderItem &row, int side, int left, int right, int top,
                   int height) const;

    const FolderRowStyle &style_;
    const Colours &colours_;
    IconCache *icons_;
};

} // namespace lmx
