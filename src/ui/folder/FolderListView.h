// The list of a folder comparison: one row per entry pair of the session's
// model, drawn by the FolderRowPainter with the connector band between the
// two sides, rows at least 18 pixels tall, no horizontal scrolling, the
// context menu 105, and a double click that opens the row's pair (32902).
// Without rows it shows the message panel: 2112 before a comparison; 2113
// to 2115 for a folder that is missing or cannot be listed.
#pragma once

#include "src/ui/folder/FolderRowPainter.h"
#include "src/ui/shell/DiffView.h"

namespace lmx {

class CommandTarget;
class IconCache;

class FolderListView : public DiffView
{
    Q_OBJECT
public:
    // `commands` (the window, borrowed) runs what a double click asks.
    FolderListView(ComparisonSession &session, CommandTarget &commands, QWidget *parent = nullptr);

    // The icons the rows show: the application's shared cache unless set
    // (a program without the application: the benchmark).  Borrowed.
    void SetIcons(IconCache *icons) { icons_ = icons; }

    int EmptyMessageId() const override;
    std::optional<PanelMessage> ErrorMessage(ResultCode code) const override;

    // The gutter: the names never scroll, but the margin is the text's.
    int TextLeftMargin() const override { return FolderGutterWidth; }
    int ConnectorMargin() const override;
    int ContextMenuId() const override;
    bool CanScrollHorizontally() const override { return false; }
    // The row at least 18 pixels (scaled) on any device.
    PaneMetrics MeasureFor(const QFont &textFont, const QFont &smallFont, int dpiX,
                           int dpiY) const override;

protected:
    // The pane fonts, the row at least 18 pixels (scaled) for the icons.
    void SetupFonts() override;
    void DrawRow(QPainter &painter, const RowPlace &place, int row) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    CommandTarget &commands_;
    IconCache *icons_ = nullptr;
};

} // namespace lmx
