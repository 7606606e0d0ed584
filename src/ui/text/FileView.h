// The file window's selection pane: the boxes "LeftFile", "MergeFile" and
// "RightFile" with the file histories, files dropped on them, the open-file
// chooser of each browse button (and of 32903 for the current side), the
// read-only indicator of a side loaded from a file that cannot be written,
// the text view below, and saving: 57603 save, 57604 save as and 32772 save
// all.
#pragma once

#include "src/ui/shell/ChildView.h"

namespace lmx {

class FileFrame;

class FileView : public ChildView
{
    Q_OBJECT
public:
    explicit FileView(FileFrame &frame);

    FileFrame &FileWindow() const { return fileFrame_; }

    // Usable: not empty, a file name after the last "/", not the hint.
    bool ValidatePath(const QString &text) const override;
    QString ShortName(const QString &path) const override;
    // 0 (modified) when the side was changed since it was loaded or saved;
    // 1 (read-only) when the model's file of that side could not be
    // written when it was loaded; -1 otherwise.
    int SideIndicator(int side) const override;
    void Browse(int side) override;
    int BrowseCommandId() const override;

    // Saves side s where it belongs: into its own file (the one it was
    // loaded from or last saved to) while the box still names that file;
    // otherwise, or when the box holds no usable path, as WriteSideAs.
    // Answers whether the side was written.
    bool WriteSide(int side);
    // The save chooser (titles 2003-2005, filter 2009) from the box's text;
    // the chosen path goes into the box (title, history, stored text) and
    // the side is written there.  False when cancelled or the write failed.
    bool WriteSideAs(int side);

    bool Update(int id, CommandState &state) override;
    void Handle(int id) override;

private:
    FileFrame &fileFrame_;
};

} // namespace lmx
