#include "src/ui/folder/FolderListView.h"

#include "src/engine/StringIds.h"

#include <QPainter>

namespace lmx {

FolderListView::FolderListView(ChildFrame &frame, QWidget *parent)
    : DiffView(frame, parent)
{}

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

void FolderListView::PaintRows(QPainter &painter, const QRect &area)
{
    painter.fillRect(area, Qt::white);
}

} // namespace lmx
