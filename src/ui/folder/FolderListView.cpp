#include "src/ui/folder/FolderListView.h"

#include "src/engine/StringIds.h"

#include <QPainter>

namespace lmx {

FolderListView::FolderListView(ComparisonSession &session, QWidget *parent)
    : DiffView(session, parent)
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

void FolderListView::DrawRow(QPainter &painter, const RowPlace &place, int)
{
    painter.fillRect(0, place.top, width(), RowHeight(), Qt::white);
}

} // namespace lmx
