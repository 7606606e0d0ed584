// The folder comparison window: the folder selection pane over the folder
// list, and the folder comparison of the left and right boxes' folders.
#pragma once

#include "src/ui/shell/ChildFrame.h"

namespace lmx {

class FolderFrame : public ChildFrame
{
    Q_OBJECT
public:
    explicit FolderFrame(QWidget *parent = nullptr);

protected:
    // One level of the folders of boxes 0 and 2, with copies of the
    // comparison and folder settings.
    std::unique_ptr<ComparisonJob> MakeComparison() override;
    // Message 2123 with the information icon.
    void ShowIdenticalMessage() override;
};

} // namespace lmx
