// The folder window's selection pane: the boxes "LeftFolder", "MergeFolder"
// and "RightFolder" with the folder histories, folders dropped on them, the
// folder chooser of each browse button (and of 32901 for the current side),
// and the folder list below.
#pragma once

#include "src/ui/shell/ChildView.h"

namespace lmx {

class FolderView : public ChildView
{
    Q_OBJECT
public:
    explicit FolderView(ChildFrame &frame);

    // Usable: not empty, a folder name (or "/"), not the hint.
    bool ValidatePath(const QString &text) const override;
    QString ShortName(const QString &path) const override;
    // 0 when an action changed the side since the comparison, else -1.
    int SideIndicator(int side) const override;
    void Browse(int side) override;
    int BrowseCommandId() const override;
};

} // namespace lmx
