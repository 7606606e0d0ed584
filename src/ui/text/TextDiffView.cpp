#include "src/ui/text/TextDiffView.h"

#include "src/engine/StringIds.h"

#include <QPainter>

namespace lmx {

TextDiffView::TextDiffView(ChildFrame &frame, QWidget *parent)
    : DiffView(frame, parent)
{}

int TextDiffView::EmptyMessageId() const
{
    return StrFileEmptyMessage;
}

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

void TextDiffView::PaintRows(QPainter &painter, const QRect &area)
{
    painter.fillRect(area, Qt::white);
}

} // namespace lmx
