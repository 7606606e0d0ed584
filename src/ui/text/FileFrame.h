// The file comparison window: the file selection pane over the text view,
// and the text comparison of the left and right boxes' files.
#pragma once

#include "src/ui/shell/ChildFrame.h"

namespace lmx {

class FileView;

class FileFrame : public ChildFrame
{
    Q_OBJECT
public:
    explicit FileFrame(QWidget *parent = nullptr);

    FileView &FilePane() const;

    // False without a model; with one, true when AllowReadOnly is on, else
    // when the side's file could be written when it was loaded.
    bool IsSideWritable(int side) const override;

protected:
    // A text comparison of the files of boxes 0 and 2 (the merge box plays
    // no part), each taken against the start-up folder when relative.
    std::unique_ptr<ComparisonJob> MakeComparison() override;
    // Message 2122 with the information icon.
    void ShowIdenticalMessage() override;
};

} // namespace lmx
