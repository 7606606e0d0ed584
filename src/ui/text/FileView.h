// The file window's selection pane: the boxes "LeftFile", "MergeFile" and
// "RightFile" with the file histories, files dropped on them, the open-file
// chooser of each browse button (and of 32903 for the current side), the
// read-only indicator of a side loaded from a file that cannot be written,
// and the text view below.
#pragma once

#include "src/ui/shell/ChildView.h"

namespace lmx {

class FileView : public ChildView
{
    Q_OBJECT
public:
    explicit FileView(ChildFrame &frame);

    // Usable: not empty, a file name after the last "/", not the hint.
    bool ValidatePath(const QString &text) const override;
    QString ShortName(const QString &path) const override;
    // 0 (modified) when the side was changed since it was loaded or saved;
    // 1 (read-only) when the model's file of that side could not be
    // written when it was loaded; -1 otherwise.
    int SideIndicator(int side) const override;
    void Browse(int side) override;
    int BrowseCommandId() const override;
};

} // namespace lmx
