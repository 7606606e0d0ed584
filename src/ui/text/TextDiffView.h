// The panes of a text comparison: the text rows of the session's model
// drawn by the TextRowPainter, side 0 and side 2 with the
// connector band between them, and with three panes the lines that the
// merge side holds.  Without rows it shows the message panel: 2101 before
// a comparison, the failure codes' messages 2103-2108 and 2110.  A double
// click in pane 0 asks for copy to the right (with Shift the difference),
// in pane 2 for copy to the left; the window runs the command when it
// applies.
#pragma once

#include "src/ui/shell/DiffView.h"

namespace lmx {

class TextDiffView : public DiffView
{
    Q_OBJECT
public:
    explicit TextDiffView(ComparisonSession &session, QWidget *parent = nullptr);

    int EmptyMessageId() const override;
    std::optional<PanelMessage> ErrorMessage(ResultCode code) const override;

    // 19, plus the number-column width when numbers are shown.
    int TextLeftMargin() const override;
    int ConnectorMargin() const override;
    int ContextMenuId() const override;
    bool CanScrollHorizontally() const override { return true; }

signals:
    // A command for the window (a double click's copy).
    void CommandRequested(int id);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void DrawRow(QPainter &painter, const RowPlace &place, int row) override;
    void DrawOverShapes(QPainter &painter, const RowPlace &place, int first, int end) override;
};

} // namespace lmx
