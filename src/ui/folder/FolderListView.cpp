/*
 * Draws the rows of a folder comparison and opens a row's pair on a double click. DrawRow takes
 * each row from the session's job and hands its two sides to a FolderRowPainter, with the
 * connector band between them. The height of the rows comes from the font metrics, raised to a
 * minimum both for the screen and for other devices. The view opens nothing itself: it asks the
 * command target whether opening is enabled, then has it do so.
 */
#include "src/ui/folder/FolderListView.h"

#include "src/engine/StringIds.h"
#include "src/engine/folder/FolderItem.h"
#include "src/ui/shell/Application.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/CommandTarget.h"
#include "src/ui/shell/ConnectorPainter.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/shell/PaneImages.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace lmx {

namespace {

// The folder row at `index`; null for a row of another family (a window's
// test model).
FolderItem *FolderRowAt(const ComparisonJob &job, int index)
{
    // The family is checked before the cast, which would otherwise treat a foreign row as a
    // FolderItem.
    ResultItem *item = job.ItemAt(index);
    return item && item->RowFamily() == ResultItem::Family::Folder ? static_cast<FolderItem *>(item)
                                                                   : nullptr;
}

QImage Marker(int side, std::uint8_t flags)
{
    return PaneImage(MarkerImageId(side, flags));
}

// The rows' style on a device measured by `metrics` (the screen's, or a
// printer's, where no markers are drawn).
FolderRowStyle StyleFor(const PaneMetrics &metrics, bool markers)
{
    FolderRowStyle style;
    style.textFont = metrics.textFont;
    style.smallFont = metrics.smallFont;
    style.resolution = metrics.horizontalResolution;
    style.marker = Marker;
    // A device without markers is taken to be a printer.
    style.printing = !markers;
    return style;
}

} // namespace

FolderListView::FolderListView(ComparisonSession &session, CommandTarget &commands, QWidget *parent)
    : DiffView(session, parent)
    , commands_(commands)
{
    // The base constructor cannot reach this class's override, so the minimum row height needs
    // this call.
    SetupFonts();
}

int FolderListView::EmptyMessageId() const
{
    return StrFolderEmptyMessage;
}

std::optional<PanelMessage> FolderListView::ErrorMessage(ResultCode code) const
{
    switch (code) {
    case ResultCode::LeftFolderMissing:
        return PanelMessage{StrLeftFolderMissing, Prompts::Icon::Warning};
    case ResultCode::MergeFolderMissing:
        return PanelMessage{StrMergeFolderMissing, Prompts::Icon::Warning};
    case ResultCode::RightFolderMissing:
        return PanelMessage{StrRightFolderMissing, Prompts::Icon::Warning};
    default:
        return std::nullopt;
    }
}

int FolderListView::ContextMenuId() const
{
    return MainFrame::FolderContextMenu;
}

int FolderListView::ConnectorMargin() const
{
    return ConnectorHalf;
}

void FolderListView::SetupFonts()
{
    DiffView::SetupFonts();
    // The base must have set metrics_ first. The minimum only ever raises the height: with a
    // scaled minimum of 18, a row of 14 becomes 18 and one of 22 stays 22.
    metrics_.rowHeight = std::max(metrics_.rowHeight, metrics_.ScaledY(FolderMinimumRowHeight));
}

PaneMetrics FolderListView::MeasureFor(const QFont &textFont, const QFont &smallFont, int dpiX,
                                       int dpiY) const
{
    PaneMetrics metrics = DiffView::MeasureFor(textFont, smallFont, dpiX, dpiY);
    // The same minimum, scaled by the measured device's own metrics; the screen's metrics_ are
    // left alone.
    metrics.rowHeight = std::max(metrics.rowHeight, metrics.ScaledY(FolderMinimumRowHeight));
    return metrics;
}

void FolderListView::DrawRow(QPainter &painter, const RowPlace &place, int index)
{
    FolderItem *row = FolderRowAt(*Session().Job(), index);
    const int height = place.metrics.rowHeight;
    // A row of another family is blanked across its full width, so nothing painted there before
    // shows through.
    if (!row) {
        painter.fillRect(0, place.top, place.panes.Width(), height, Qt::white);
        return;
    }
    const FolderRowStyle style = StyleFor(place.metrics, place.markers);
    // The shared cache is asked for only when no icons were set, so a program that sets its own
    // never touches it.
    const FolderRowPainter rows(style, TheColours(), icons_ ? icons_ : SharedIconCache());
    rows.DrawSide(painter, *row, LeftSide, place.panes.PaneLeft(LeftSide),
                  place.connector.BandLeft(), place.top, height);
    // The left side ends where the band begins and the right side starts where it ends. Only Same
    // and Removed rows have their band drawn here.
    if (row->kind == RowKind::Same || row->kind == RowKind::Removed)
        place.connector.DrawRowBand(painter, row->kind, place.top, height);
    rows.DrawSide(painter, *row, RightSide, place.connector.BandRight(),
                  place.panes.PaneRight(RightSide), place.top, height);
}

void FolderListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press makes the row under the pointer current, as a click.
    mousePressEvent(event);
    // If the press did not make the row under the pointer current, opening would act on a
    // different row from the one clicked.
    if (!IsCompared() || event->button() != Qt::LeftButton ||
        RowAtY(event->position().toPoint().y()) != Session().CurrentRow())
        return;
    CommandState state;
    // Handle follows only when the target both knows the command and enables it; FolderFrame does
    // not for a row with an entry on one side only, or during an operation.
    if (commands_.Update(ID_OPEN_ROW, state) && state.enabled)
        commands_.Handle(ID_OPEN_ROW);
}

} // namespace lmx
