/*
 * Paints one pane's cell of a text row: background, change marker, line number, then the text with
 * its highlights and white-space marks. DrawPaneRow() moves x through these parts from left to
 * right and hands the remaining width to DrawText(), which picks one of two ways to draw. Pure
 * ASCII on a fixed-advance font goes through DrawGridRuns(), which collects runs into stretches
 * and places known glyphs by column; everything else goes through DrawMeasuredRuns(), which
 * measures each text run. Both draw through a LinePainter, which owns colours and clipping, and
 * both return a Tail that says where the line stopped and why, so that DrawText() can add the end
 * mark.
 */
#include "src/ui/text/TextRowPainter.h"

#include "gui/QtColour.h"
#include "src/engine/settings/AppSettings.h"
#include "src/ui/shell/PaneImages.h"

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace lmx {

namespace {

// The mark is narrowed to a single UTF-16 unit, so it must be a character below U+10000.
QString MarkText(char32_t mark, int count = 1)
{
    return QString(count, QChar(static_cast<char16_t>(mark)));
}

} // namespace

// Stored values are forced into range, so the rest of the painter can trust them: a line-number
// setting of 7 becomes 2, and a tab stop of 0 becomes 1.
TextPaintOptions TextPaintOptions::FromSettings(const AppSettings &settings)
{
    TextPaintOptions options;
    options.numbers = static_cast<NumberMode>(std::clamp(settings.ShowLineNumbers(), 0, 2));
    options.lineStyle.tabStop = std::clamp(settings.TabStop(), 1, MaxTabStop);
    options.lineStyle.showWhiteSpace = settings.ShowWhiteSpace();
    options.highlightChanges = settings.HighlightChanges();
    return options;
}

// Returns the side whose text the cell of side displays, or -1 for an empty cell. A removed line
// wins over every other flag. With OtherLine set, the left cell takes the right side's text and
// any other cell takes the left side's; without it a side shows its own. A side that has no text
// also gives -1.
int ShownSide(const TextRow &row, int side)
{
    const std::uint8_t flags = row.flags[side];
    if (flags & RowFlag::Removed)
        return -1;
    const int shown =
        (flags & RowFlag::OtherLine) ? (side == LeftSide ? RightSide : LeftSide) : side;
    return row.Text(shown) ? shown : -1;
}

// The number width is computed once from the total row count, so that numbers line up from row to
// row. It is 0 when numbers are off, which lets TextIndent() add it without a test.
TextRowPainter::TextRowPainter(const PaneMetrics &metrics, const TextPaintOptions &options,
                               const Colours &colours, int rows)
    : metrics_(metrics)
    , options_(options)
    , colours_(colours)
    , numberWidth_(options.numbers == NumberMode::None ? 0 : metrics.NumberColumnWidth(rows))
{}

// Adds up the same parts that DrawPaneRow() steps over; change the two together, or positions
// computed from the indent will miss the drawn text. The merge pane has neither markers nor
// numbers.
int TextRowPainter::TextIndent(int side) const
{
    if (side == MergeSide)
        return metrics_.ScaledX(TextGap);
    return (options_.markers ? MarkerCellWidth : 0) + numberWidth_ + metrics_.ScaledX(TextGap);
}

void TextRowPainter::DrawPaneRow(QPainter &painter, const TextRow &row, int index, int side,
                                 int left, int right, int top, int xOrigin) const
{
    const int height = metrics_.rowHeight;
    // The background comes first because everything else is drawn on top of it. A pane squeezed
    // until right lies before left gets width 0, not a negative one.
    painter.fillRect(left, top, std::max(right - left, 0), height,
                     ToQColor(colours_.CellColour(side, row.kind)));
    int x = left;
    if (side != MergeSide) {
        if (options_.markers) {
            DrawMarker(painter, row, side, x, top);
            x += MarkerCellWidth;
        }
        if (options_.numbers != NumberMode::None) {
            DrawNumber(painter, row, index, side, x, top);
            x += numberWidth_;
        }
    }
    x += metrics_.ScaledX(TextGap);
    // A very narrow pane may have no room left after the marker and number columns.
    if (x < right)
        DrawText(painter, row, side, x, right, top, xOrigin);
}

void TextRowPainter::DrawMarker(QPainter &painter, const TextRow &row, int side, int x,
                                int top) const
{
    // A side is marked when its version differs from the baseline, so a line that returns to its
    // baseline version loses its marker again.
    if (row.version[side] == row.baselineVersion[side])
        return;
    const QImage &image = PaneImage(MarkerImageId(side, row.flags[side]));
    // Centred vertically: a marker 10 high in a row of 18 starts 4 below the top.
    if (!image.isNull())
        painter.drawImage(x + 3, top + (metrics_.rowHeight - MarkerSize) / 2, image);
}

// Shows either the row's position or the line's number in its own file, both counted from 1. Row
// index 6 may thus read 7 in one mode and 5 in the other when the side's LineNo is 4.
void TextRowPainter::DrawNumber(QPainter &painter, const TextRow &row, int index, int side, int x,
                                int top) const
{
    long long number = index + 1;
    if (options_.numbers == NumberMode::FileLines) {
        if (row.LineNo(side) < 0)
            return; // blank, the cell keeps its width
        number = static_cast<long long>(row.LineNo(side)) + 1;
    }
    const QString text = QString::number(number);
    painter.setPen(Qt::black);
    // Centres the small font in the row, one pixel lower. With a row height of 18, a small height
    // of 12 and an ascent of 10, the baseline is 3 + 1 + 10 = 14 below the top.
    const int baseline =
        top + (metrics_.rowHeight - metrics_.smallHeight) / 2 + 1 + metrics_.smallAscent;
    if (metrics_.digitFont.isValid()) {
        // The digits' glyphs, known on the screen: no text to shape.
        const int width = static_cast<int>(text.size()) * metrics_.digitWidth;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The text consists of the digits 0 to 9 alone, as number is positive, so the
            // difference is a valid index into the ten digit glyphs.
            glyphs.append(metrics_.digitGlyphs[text[i].unicode() - u'0']);
            positions.append(QPointF(static_cast<double>(i * metrics_.digitWidth), 0));
        }
        QGlyphRun run;
        run.setRawFont(metrics_.digitFont);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        // Right-aligned: in a column of 40, three digits of 7 each start at x + 19. A number too
        // wide for the column starts at x instead of running into the marker.
        painter.drawGlyphRun(QPointF(std::max(x + numberWidth_ - width, x), baseline), run);
        return;
    }
    painter.setFont(metrics_.smallFont);
    const int width = painter.fontMetrics().horizontalAdvance(text);
    painter.drawText(std::max(x + numberWidth_ - width, x), baseline, text);
}

// One pane row's text area while it is drawn: where it is, its colours,
// and the clip that text reaching beyond it needs.
class TextRowPainter::LinePainter
{
public:
    LinePainter(QPainter &painter, const TextRowPainter &owner, const TextRow &row, int side,
                int left, int right, int top)
        : painter_(painter)
        , metrics_(owner.metrics_)
        , left_(left)
        , right_(right)
        , top_(top)
        , baseline_(top + owner.metrics_.ascent)
        , mayHighlight_(owner.options_.highlightChanges && row.kind == RowKind::Different)
        , markColour_(ToQColor(owner.colours_.MarkColour(row.kind, row.flags[side])))
        , highlight_(ToQColor(owner.colours_.DarkerChange()))
    {
        // Must happen after the line number is drawn, since DrawNumber() may leave the small font
        // set on the painter.
        painter.setFont(metrics_.textFont);
    }
    ~LinePainter()
    {
        // The painter is shared with the cells drawn next, which must not inherit this cell's
        // clip.
        if (clipped_)
            painter_.setClipping(false);
    }

    // A changed run stands out only in a row of kind Different and with the setting on; elsewhere
    // the row's background has to do.
    bool Highlighted(const DisplayRun &run) const { return mayHighlight_ && run.changed; }
    bool Beyond(int x) const { return x >= right_; }
    // A piece counts as visible when any pixel of it falls inside. With the area from 40 to 200, a
    // piece at 30 of width 10 is out and one of width 11 is in.
    bool Visible(int x, int width) const { return x + width > left_ && x < right_; }

    // The background of a highlighted piece.
    void Fill(int x, int width, bool highlighted)
    {
        if (highlighted)
            painter_.fillRect(x, top_, width, metrics_.rowHeight, highlight_);
    }
    void Text(int x, int width, const QString &text, bool highlighted)
    {
        Clip(x, x + width);
        painter_.setPen(highlighted ? Qt::white : Qt::black);
        painter_.drawText(x, baseline_, text);
    }
    // White-space marks (one or more, each in its own space cell).
    void Marks(int x, int width, const QString &marks, bool highlighted)
    {
        Clip(x, x + width);
        painter_.setPen(highlighted ? QColor(Qt::white) : markColour_);
        painter_.drawText(x, baseline_, marks);
    }
    // A stretch of grid cells, one character each (ASCII, or a mark drawn
    // in a space cell): text or marks.  On the screen its glyphs are known
    // and placed on the grid as they are, without shaping the text again.
    void GridCells(int x, int width, const QString &cells, bool marks, bool highlighted)
    {
        // Without a raw font the same cells are drawn as ordinary text, which needs no glyph
        // table.
        if (!metrics_.gridFont.isValid()) {
            if (marks)
                Marks(x, width, cells, highlighted);
            else
                Text(x, width, cells, highlighted);
            return;
        }
        Clip(x, x + width);
        glyphs_.clear();
        positions_.clear();
        const qsizetype count = cells.size();
        for (qsizetype i = 0; i < count; ++i) {
            const char16_t c = cells[i].unicode();
            // Blanks draw nothing but still count in i, so the characters after them keep their
            // columns. In "a b" the glyph of b is placed at twice the space width.
            if (c == u' ')
                continue;
            // Anything that is neither ASCII nor the tab mark is taken for the space mark, so
            // callers must not pass other characters in cells.
            glyphs_.append(c < 128                               ? metrics_.asciiGlyphs[c]
                           : c == static_cast<char16_t>(TabMark) ? metrics_.tabMarkGlyph
                                                                 : metrics_.spaceMarkGlyph);
            positions_.append(QPointF(static_cast<double>(i * metrics_.spaceWidth), 0));
        }
        if (glyphs_.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(metrics_.gridFont);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        // White wins on a highlighted background, for text and marks alike.
        painter_.setPen(highlighted ? QColor(Qt::white) : marks ? markColour_ : QColor(Qt::black));
        painter_.drawGlyphRun(QPointF(x, baseline_), run);
    }

private:
    // Text drawn beyond the area (scrolled off on the left, cut on the
    // right) must not cover the cells beside it.
    void Clip(int from, int to)
    {
        // Set at most once per cell and only when a piece sticks out, so a line that fits is drawn
        // without clipping. The rectangle is the whole text area, so it also suits every later
        // piece.
        if (!clipped_ && (from < left_ || to > right_)) {
            painter_.setClipRect(left_, top_, right_ - left_, metrics_.rowHeight);
            clipped_ = true;
        }
    }

    QPainter &painter_;
    // References, not copies: a LinePainter lives on the stack inside DrawText() and must not
    // outlast the painter or the metrics.
    const PaneMetrics &metrics_;
    const int left_;
    const int right_;
    const int top_;
    const int baseline_;
    const bool mayHighlight_;
    const QColor markColour_;
    const QColor highlight_;
    bool clipped_ = false;
    // Kept as members so that successive stretches of a line can reuse the storage.
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

void TextRowPainter::DrawText(QPainter &painter, const TextRow &row, int side, int left, int right,
                              int top, int xOrigin) const
{
    // Text, length and segments below must all come from this shown side, while colours and marks
    // follow the side of the cell itself.
    const int shown = ShownSide(row, side);
    if (shown < 0)
        return;
    const char *text = row.Text(shown);
    const int length = row.Length(shown);
    const SegmentArray &segments = row.Segments(shown);
    LinePainter line(painter, *this, row, side, left, right, top);
    // An ASCII line on a font whose characters share one advance lies on a
    // grid of columns and is drawn a stretch at a time; any other line a
    // piece at a time, each piece measured.
    const Tail tail = [&] {
        if (metrics_.asciiGrid) {
            // ASCII bytes read the same as UTF-8, so this attempt can skip detecting the encoding.
            // If the line turns out not to be ASCII, nothing has been drawn and the line is read
            // again below with its real encoding.
            DisplayRuns grid(text, length, segments, LineEncoding::Utf8, options_.lineStyle);
            if (grid.Ascii())
                return DrawGridRuns(line, grid, left + xOrigin);
        }
        DisplayRuns measured(text, length, segments,
                             LineEncodingOf(text, static_cast<std::size_t>(length)),
                             options_.lineStyle);
        // xOrigin is negative when the pane is scrolled to the right: with left at 40 and xOrigin
        // at -24 the line begins at 16, and clipping hides its first part.
        return DrawMeasuredRuns(line, measured, left + xOrigin);
    }();
    // The line reached the right edge, so an end mark would lie outside the pane.
    if (line.Beyond(tail.x))
        return;
    // The pilcrow marks a line end that is there: the last row of a file
    // without one, or a file's last line above rows of the other side, has
    // none.  A line that goes on shows that it does, always.
    if (tail.kind == DisplayRunKind::LineEnd && options_.lineStyle.showWhiteSpace)
        line.Marks(tail.x, metrics_.pilcrowWidth, MarkText(LineEndMark), false);
    else if (tail.kind == DisplayRunKind::Cut)
        line.Marks(tail.x, metrics_.spaceWidth, MarkText(CutMark), false);
}

namespace {

// A stretch of grid runs with one look, drawn in one piece: its characters
// (blanks where white space is) and its marks (blanks where text is).
struct GridStretch
{
    // The left edge in pixels; columns counts the cells gathered so far, so the stretch ends at x
    // + columns * space width.
    int x = 0;
    int columns = 0;
    bool highlighted = false;
    bool hasText = false;
    bool hasMarks = false;
    // text and marks grow by the same number of characters in every case of Add(), so an index in
    // either one is a column of the stretch.
    QString text;
    QString marks;
    // Kept apart because GridCells() has glyphs for the tab and space marks but would draw a
    // return mark as a space mark.
    std::vector<int> returns; // columns of carriage returns, marked alone

    // Space and carriage-return runs come only with the marks shown.
    void Add(const DisplayRun &run, bool showMarks)
    {
        const auto columnsOf = static_cast<qsizetype>(run.columns);
        switch (run.kind) {
        case DisplayRunKind::Text:
            // A lone carriage return is a Text run of no bytes and one column.
            text += QString::fromLatin1(run.bytes, static_cast<qsizetype>(run.size));
            // Pads the text to the run's columns: a lone carriage return adds no bytes and one
            // blank, which keeps what follows on the grid. An ordinary run of n ASCII bytes in n
            // columns gets no padding.
            text += QString(columnsOf - static_cast<qsizetype>(run.size), QLatin1Char(' '));
            marks += QString(columnsOf, QLatin1Char(' '));
            hasText = hasText || run.size > 0;
            break;
        case DisplayRunKind::Space:
            text += QString(columnsOf, QLatin1Char(' '));
            marks += MarkText(SpaceMark, static_cast<int>(columnsOf));
            hasMarks = true;
            break;
        case DisplayRunKind::Tab:
            // Tabs are runs of their own with or without the marks.
            text += QString(columnsOf, QLatin1Char(' '));
            // The mark sits in the tab's first column and blanks fill the rest, so a tab of 4
            // columns adds the mark and 3 blanks.
            marks += showMarks ? MarkText(TabMark) : QString(QLatin1Char(' '));
            marks += QString(columnsOf - 1, QLatin1Char(' '));
            hasMarks = hasMarks || showMarks;
            break;
        case DisplayRunKind::CarriageReturn:
            // Must be noted before columns is advanced below: after 5 columns of text the return
            // belongs in column 5, counted from 0.
            returns.push_back(columns);
            text += QString(columnsOf, QLatin1Char(' '));
            marks += QString(columnsOf, QLatin1Char(' '));
            break;
        default:
            break;
        }
        columns += static_cast<int>(columnsOf);
    }
};

} // namespace

// Gathers neighbouring runs that share a highlight state and draws them together, which turns many
// small runs into few drawing calls. Returns the position after the last column drawn, with
// LineEnd or Cut if the line ended there, or Text if the drawing stopped without either.
TextRowPainter::Tail TextRowPainter::DrawGridRuns(LinePainter &line, DisplayRuns &runs, int x) const
{
    const int space = metrics_.spaceWidth;
    GridStretch stretch;
    // Draws what has been gathered and starts an empty stretch at its right end. An invisible
    // stretch still moves x on: 5 columns of 8 from x = 10 leave the next one at 50 whether they
    // were drawn or not.
    auto flush = [&] {
        const int width = stretch.columns * space;
        if (stretch.columns > 0 && line.Visible(stretch.x, width)) {
            // The fill has to come before the text and marks, which it would otherwise cover.
            line.Fill(stretch.x, width, stretch.highlighted);
            if (stretch.hasText)
                line.GridCells(stretch.x, width, stretch.text, false, stretch.highlighted);
            if (stretch.hasMarks)
                line.GridCells(stretch.x, width, stretch.marks, true, stretch.highlighted);
            for (const int column : stretch.returns)
                line.Marks(stretch.x + column * space, space, MarkText(ReturnMark),
                           stretch.highlighted);
        }
        const int end = stretch.x + width;
        stretch = GridStretch();
        stretch.x = end;
    };
    stretch.x = x;
    DisplayRun run;
    // The pending stretch is not drawn yet, so the test uses its end and not its start. A long
    // line is thus read only as far as the right edge.
    while (!line.Beyond(stretch.x + stretch.columns * space) && runs.Next(run)) {
        if (run.kind == DisplayRunKind::LineEnd || run.kind == DisplayRunKind::Cut) {
            // The pending text must be drawn first, and only after this does stretch.x hold the
            // place of the end mark.
            flush();
            return {stretch.x, run.kind};
        }
        const bool highlighted = line.Highlighted(run);
        // One stretch has one background, so a change of highlight closes it. When the very first
        // run is highlighted, this flushes an empty stretch, which draws nothing.
        if (highlighted != stretch.highlighted) {
            flush();
            stretch.highlighted = highlighted;
        }
        stretch.Add(run, options_.lineStyle.showWhiteSpace);
    }
    // The loop ended at the right edge or ran out of runs, with the last stretch still waiting.
    flush();
    return {stretch.x, DisplayRunKind::Text};
}

// Draws run by run for lines that do not fit a grid. Text runs advance by their measured width,
// while white space keeps to whole cells of the space width. The returned Tail has the same
// meaning as in DrawGridRuns().
TextRowPainter::Tail TextRowPainter::DrawMeasuredRuns(LinePainter &line, DisplayRuns &runs,
                                                      int x) const
{
    const int space = metrics_.spaceWidth;
    const QFontMetrics fonts(metrics_.textFont);
    DisplayRun run;
    std::u16string characters;
    while (!line.Beyond(x) && runs.Next(run)) {
        const bool highlighted = line.Highlighted(run);
        const int cells = static_cast<int>(run.columns) * space;
        // Stands for every kind except a text run with bytes, which replaces it with its measured
        // width.
        int width = cells;
        switch (run.kind) {
        case DisplayRunKind::Text: {
            if (run.size == 0)
                break; // a lone carriage return: its column, nothing shown
            characters.clear();
            AppendUtf16(run, characters);
            const QString string =
                QString::fromUtf16(characters.data(), static_cast<qsizetype>(characters.size()));
            // Measured even when the run is scrolled out of sight, because the position of
            // everything after it depends on this width.
            width = fonts.horizontalAdvance(string);
            if (line.Visible(x, width)) {
                line.Fill(x, width, highlighted);
                line.Text(x, width, string, highlighted);
            }
            break;
        }
        case DisplayRunKind::Tab:
            line.Fill(x, cells, highlighted);
            if (options_.lineStyle.showWhiteSpace && line.Visible(x, cells))
                line.Marks(x, space, MarkText(TabMark), highlighted);
            break;
        case DisplayRunKind::Space:
        case DisplayRunKind::CarriageReturn: {
            line.Fill(x, cells, highlighted);
            const char32_t mark = run.kind == DisplayRunKind::Space ? SpaceMark : ReturnMark;
            // The space mark is narrower than its cell and gets centred: a dot of width 2 in a
            // cell of 8 starts 3 further right. A return mark counts as a full cell and starts at
            // its left edge.
            const int markWidth = run.kind == DisplayRunKind::Space ? metrics_.dotWidth : space;
            // A run of several spaces gets one mark per cell, and cells outside the pane are
            // skipped one by one.
            for (int i = 0; i < static_cast<int>(run.columns); ++i) {
                const int cell = x + i * space;
                if (line.Visible(cell, space))
                    line.Marks(cell + (space - markWidth) / 2, space, MarkText(mark), highlighted);
            }
            break;
        }
        case DisplayRunKind::LineEnd:
        case DisplayRunKind::Cut:
            // Returns without advancing x, so the mark goes directly after the last text drawn.
            return {x, run.kind};
        }
        x += width;
    }
    return {x, DisplayRunKind::Text};
}

} // namespace lmx
