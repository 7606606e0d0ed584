// The file comparison window: the file selection pane over the text view,
// the text comparison of the left and right boxes' files, and merging.
//
// Merging: the commands copy and delete lines and differences, insert empty
// lines and replace a whole file; drags of the text view drop rows (moved
// within a side, copied onto another) or delete them.  Each edit is a text
// action of the engine performed by the session, which keeps it for undo.
//
// Saving: every side remembers its own file, the one it was loaded from or
// last saved to, with the stamp of that file as it was read or written.  A
// save asks before it overwrites a file that someone changed on the disk
// since then; a failed save says why and keeps the side modified.
#pragma once

#include "rare/FileStamp.h"
#include "rare/String.h"
#include "src/ui/shell/ChildFrame.h"
#include "src/ui/shell/RowDrag.h"
#include "src/ui/text/MergeRules.h"

#include <array>

namespace lmx {

class FileView;
class TextComparisonJob;
class TextCommands;

class FileFrame : public ChildFrame, public RowDropTarget
{
    Q_OBJECT
public:
    // A side's own file: where a plain save writes.
    struct SideFile
    {
        rare::String path; // empty: none yet (the merge side before a save)
        rare::FileStamp stamp;
    };

    explicit FileFrame(QWidget *parent = nullptr);

    FileView &FilePane() const;
    // The model of a text comparison; null without one.
    TextComparisonJob *TextJob() const;
    // What the enabling rules of the merge and save commands look at.
    MergeSituation Situation() const;

    // False without a model; with one, true when AllowReadOnly is on, else
    // when the side's file could be written when it was loaded.
    bool IsSideWritable(int side) const override;
    // Asks about every modified side, 0, 1, 2 (with AskConfirmation): save
    // (the answer is whether the save worked), drop the change, or cancel
    // (false).
    bool CanDiscard() override;
    // The session's exchange, and the sides' own files with it.
    void SwapSides() override;

    // The drag hooks of the text view.  A drop of the current row (or its
    // difference) onto `targetSide` before `targetRow`: moved within the
    // current side, copied onto another.  A drag dropped outside the panes
    // deletes them.  False (the views refreshed) when nothing was done.
    bool DropRows(int targetSide, int targetRow, bool wholeDifference) override;
    bool DeleteDraggedRows(bool wholeDifference) override;

    const SideFile &OwnFile(int side) const { return sideFiles_[side]; }
    // Writes the lines that side `linesOf` shows to `path`, as the file of
    // side `side`.  With askIfChanged, a file at path that is not the one
    // the side last read or wrote is overwritten only after a yes.  A
    // failure shows 2109 with the system's reason; a success makes path
    // the side's own file and marks the side saved.  Answers whether the
    // file was written.
    bool WriteSideFile(int side, int linesOf, const rare::String &path, bool askIfChanged);

    // Besides the common, merge and reading commands: the number modes
    // 32920-32922 (a radio mark on ShowLineNumbers) and 32794 (a check mark
    // on ShowWhiteSpace), which redraw every comparison window, or this one
    // alone with MaximizeChildren.
    bool Update(int id, CommandState &state) override;
    void Handle(int id) override;

    // Find, clipboard, export and open with the default program.
    TextCommands &ReadingCommands() const { return *readingCommands_; }

protected:
    // A text comparison of the files of boxes 0 and 2 (the merge box plays
    // no part), each taken against the start-up folder when relative.
    std::unique_ptr<ComparisonJob> MakeComparison() override;
    // Message 2122 with the information icon.
    void ShowIdenticalMessage() override;

    void StateChanged() override;

private:
    bool CanDiscardSide(int side);
    // Runs a display command; false for another command.
    bool HandleDisplayCommand(int id);
    // Performs an action of the session; a failure refreshes the views.
    bool Perform(std::unique_ptr<Action> action);
    void DeleteRows(bool wholeDifference);
    void CopyRows(int targetSide, bool wholeDifference);
    void InsertEmptyLine();
    // 32916 / 32917: the other side's lines into the target's own file,
    // after a question; the window closes when they were written.
    void ReplaceFile(int target);

    std::array<SideFile, SideCount> sideFiles_;
    const ComparisonJob *filesOf_ = nullptr; // the model sideFiles_ were taken from
    TextCommands *readingCommands_;          // a child object of the frame
};

} // namespace lmx
