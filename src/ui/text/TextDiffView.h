// The view of a text comparison inside the file window's results container.
// It shows the message panel of a window without rows (2101 before a
// comparison; the failure codes' messages 2103-2108 and 2110); the rows themselves,
// their scrolling and the keys are the text panes' part.
#pragma once

#include "src/ui/shell/DiffView.h"

namespace lmx {

class TextDiffView : public DiffView
{
    Q_OBJECT
public:
    explicit TextDiffView(ChildFrame &frame, QWidget *parent = nullptr);

    int EmptyMessageId() const override;
    std::optional<PanelMessage> ErrorMessage(ResultCode code) const override;

protected:
    void PaintRows(QPainter &painter, const QRect &area) override;
};

} // namespace lmx
