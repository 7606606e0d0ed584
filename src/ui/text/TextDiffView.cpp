/*
 * Draws a text comparison row by row and turns double clicks into copy commands. DrawRow() paints
 * the left cell, the connector band and the right cell of one row; DrawOverShapes() then adds the
 * merge pane's lines above the connector shapes, so it has to run after them. Both build their
 * TextRowPainter from the live settings, and both go through TextRowAt(), which keeps rows of
 * another family away from code that expects a TextRow. The view changes no file itself: a double
 * click emits CommandRequested and leaves the decision to the receiver.
 */
#include "src/ui/text/TextDiffView.h"

#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/text/TextRow.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/ConnectorPainter.h"
#include "src/ui/text/TextRowPainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace lmx {

namespace {

constexpr int TextContextMenu = 102;

// Made anew for every call, so a changed setting shows at the next paint. The item count goes in
// because it fixes the width of the number column, which must be the same for all rows.
TextRowPainter PainterOf(const RowPlace &place, const ComparisonJob &job)
{
    TextPaintOptions options = TextPaintOptions::FromSettings(LiveSettings());
    options.markers = place.markers;
    return TextRowPainter(place.metrics, options, TheColours(), job.ItemCount());
}

// The text row at `index`; null for a row of another family (a window's
// test model).
const TextRow *TextRowAt(const ComparisonJob &job, int index)
{
    const ResultItem *item = job.ItemAt(index);
    // The family has to be tested before the cast, as static_cast does not check the object's real
    // type.
    return item && item->RowFamily() == ResultItem::Family::Text
               ? static_cast<const TextRow *>(item)
               : nullptr;
}

} // namespace

TextDiffView::TextDiffView(ComparisonSession &session, QWidget *parent)
    : DiffView(session, parent)
{}

int TextDiffView::EmptyMessageId() const
{
    return StrFileEmptyMessage;
}

// Failures of the diff program are shown as errors, missing or changed files as warnings. A code
// that is not listed has no message of its own here and gives none.
std::optional<PanelMessage> TextDiffView::ErrorMessage(ResultCode code) const
{
    using Icon = Prompts::Icon;
    switch (code) {
    case ResultCode::DiffMissing:
        return PanelMessage{StrDiffProgramMissing, Icon::Error};
    case ResultCode::DiffNotStarted:
        return PanelMessage{StrDiffProgramNotStarted, Icon::Error};
    case ResultCode::DiffOutputUnusable:
        return PanelMessage{StrDiffOutputUnusable, Icon::Error};
    case ResultCode::LeftFileMissing:
        return PanelMessage{StrLeftFileMissing, Icon::Warning};
    case ResultCode::MergeFileMissing:
        return PanelMessage{StrMergeFileMissing, Icon::Warning};
    case ResultCode::RightFileMissing:
        return PanelMessage{StrRightFileMissing, Icon::Warning};
    case ResultCode::FileChanged:
        return PanelMessage{StrFileChanged, Icon::Warning};
    default:
        return std::nullopt;
    }
}

// The number column is sized by the row count, so the margin can change with the model. With a
// column 30 wide the margin is 49 instead of 19.
int TextDiffView::TextLeftMargin() const
{
    const int margin = MarkerCellWidth + TextGap;
    if (LiveSettings().ShowLineNumbers() == static_cast<int>(NumberMode::None))
        return margin;
    return margin + metrics_.NumberColumnWidth(RowCount());
}

int TextDiffView::ConnectorMargin() const
{
    return ConnectorHalf;
}

int TextDiffView::ContextMenuId() const
{
    return TextContextMenu;
}

void TextDiffView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of the pair: it makes the row current as a press
    // does, then copies from the pane clicked into the other one.
    mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    // The press above has already been handled in these cases; they only rule out the copy. A
    // double click on a divider belongs to the divider, not to the pane beside it.
    if (!IsCompared() || event->button() != Qt::LeftButton || DividerAt(at.x()) != NoDivider)
        return;
    const bool whole = event->modifiers() & Qt::ShiftModifier;
    // The command names the direction of the copy, so a click on the left side asks for a copy to
    // the right. Any other side has no copy of its own.
    switch (SideAt(at.x())) {
    case LeftSide:
        emit CommandRequested(whole ? ID_COPY_BLOCK_RIGHT : ID_COPY_LINE_RIGHT);
        break;
    case RightSide:
        emit CommandRequested(whole ? ID_COPY_BLOCK_LEFT : ID_COPY_LINE_LEFT);
        break;
    default:
        break;
    }
}

void TextDiffView::DrawRow(QPainter &painter, const RowPlace &place, int row)
{
    const ComparisonJob &job = *Session().Job();
    const TextRow *text = TextRowAt(job, row);
    const int rowHeight = place.metrics.rowHeight;
    // The row is still painted, in white across the full width, so that no old pixels stay behind.
    if (!text) {
        painter.fillRect(0, place.top, place.panes.Width(), rowHeight, Qt::white);
        return;
    }
    const TextRow &line = *text;
    const TextRowPainter rows = PainterOf(place, job);
    // The left cell ends where the connector band begins and the right cell starts where it ends,
    // so the three pieces do not overlap.
    rows.DrawPaneRow(painter, line, row, LeftSide, place.panes.PaneLeft(LeftSide),
                     place.connector.BandLeft(), place.top, place.xOrigin);
    // Other kinds get no band from this row; their part of the connector is left to whoever draws
    // the shapes.
    if (line.kind == RowKind::Same || line.kind == RowKind::Removed)
        place.connector.DrawRowBand(painter, line.kind, place.top, rowHeight);
    rows.DrawPaneRow(painter, line, row, RightSide, place.connector.BandRight(),
                     place.panes.PaneRight(RightSide), place.top, place.xOrigin);
}

// Paints rows first up to but not including end. place.top is the top of row first, not of the row
// being drawn.
void TextDiffView::DrawOverShapes(QPainter &painter, const RowPlace &place, int first, int end)
{
    const PaneGeometry &panes = place.panes;
    // The merge pane shows a line wherever the merge side holds one (a
    // drop or an insert there), over the connector shapes.
    if (!panes.ThreePanes())
        return;
    const ComparisonJob &job = *Session().Job();
    const TextRowPainter rows = PainterOf(place, job);
    const int rowHeight = place.metrics.rowHeight;
    for (int row = first; row < end; ++row) {
        const TextRow *line = TextRowAt(job, row);
        // A row with nothing to show on the merge side is skipped entirely. Drawing its empty cell
        // would cover the connector shape that should stay visible there.
        if (!line || ShownSide(*line, MergeSide) < 0)
            continue;
        // With first 40 and a row height of 16, row 43 starts 48 below place.top.
        rows.DrawPaneRow(painter, *line, row, MergeSide, panes.PaneLeft(MergeSide),
                         panes.PaneRight(MergeSide), place.top + (row - first) * rowHeight,
                         place.xOrigin);
    }
}

} // namespace lmx
