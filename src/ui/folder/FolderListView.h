// The view of a folder comparison inside the folder window's results
// container.  It shows the message panel of a window without rows (2112
// before a comparison; 2113-2115 for a folder that is missing or cannot be
// listed); the list of entries itself is the folder list's part.
#pragma once

#include "src/ui/shell/DiffView.h"

namespace lmx {

class FolderListView : public DiffView
{
    Q_OBJECT
public:
    explicit FolderListView(ComparisonSession &session, QWidget *parent = nullptr);

    int EmptyMessageId() const override;
    std::optional<PanelMessage> ErrorMessage(ResultCode code) const override;

protected:
    void DrawRow(QPainter &painter, const RowPlace &place, int row) override;
};

} // namespace lmx
