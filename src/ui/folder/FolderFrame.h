// The folder comparison window: the folder selection pane over the folder
// list, the folder comparison of the left and right boxes' folders, and the
// row commands: open a pair in a new window, open an entry with its
// program, copy entries to the other side and delete them, by command or by
// dragging, with undo when the undo switch is on.
//
// The file operations run on the user-interface thread with a progress
// dialog that lets the event loop run (DialogProgress).  While one runs the
// window refuses to close or to start over: the action works on the rows
// and the undo history that either would destroy.
#pragma once

#include "src/engine/folder/FileOperations.h"
#include "src/ui/shell/ChildFrame.h"

#include <memory>

namespace lmx {

class Action;
class FolderComparisonJob;
class FolderItem;

class FolderFrame : public ChildFrame
{
    Q_OBJECT
public:
    explicit FolderFrame(QWidget *parent = nullptr);
    ~FolderFrame() override;

    // Whether the actions of this comparison are kept for undo: FolderUndo
    // as it was when the comparison started.
    bool UndoSwitch() const { return undoOn_; }
    // Whether an action (or its undo or redo) is running.
    bool OperationRunning() const { return running_ > 0; }
    // The progress the file operations report to: the dialog by default;
    // null restores it.  Borrowed (the tests' own).
    void SetProgress(OperationProgress *progress);

    // False while an action runs; otherwise there is nothing to keep.
    bool CanDiscard() override;

    // A row dragged from the current side dropped on the current row's
    // other side (`targetSide`): copies the current row's entry (its block
    // with wholeBlock) there.  The list drops onto the current row, so
    // `targetRow` must be it.  Nothing on a Same row, on the current side or
    // where the copy does not apply.  Answers whether it was copied.
    bool DropRows(int targetSide, int targetRow, bool wholeBlock);
    // A row dragged out of the list: with DropDelete, deletes the current
    // row's entry (its block with wholeBlock) on the current side.  Answers
    // whether it was deleted.
    bool DeleteDraggedRows(bool wholeBlock);

    bool Update(int id, CommandState &state) override;
    void Handle(int id) override;

protected:
    // The undo switch from FolderUndo, then one level of the folders of
    // boxes 0 and 2, with copies of the comparison and folder settings.
    std::unique_ptr<ComparisonJob> MakeComparison() override;
    // Message 2123 with the information icon.
    void ShowIdenticalMessage() override;

private:
    class ProgressRelay;

    FolderComparisonJob *Job() const;
    FolderItem *CurrentRow() const;
    bool RowCommandEnabled(int id) const;
    void RunRowCommand(int id);
    void OpenRow();
    void OpenWithProgram();
    // Makes and runs a copy into `side` or a deletion on the current side.
    bool Copy(int side, bool wholeBlock);
    bool Delete(bool wholeBlock);
    // Pushed with the undo switch on, else executed once and dropped.
    bool Run(std::unique_ptr<Action> action);
    // Runs `work` as one file operation of this window.
    template<typename Work>
    bool Busy(Work work);
    // Asked before an entry that the trash cannot take is deleted for good.
    bool MayDeletePermanently(const std::string &path);

    bool undoOn_ = true;
    int running_ = 0;
    std::unique_ptr<OperationProgress> dialogProgress_;
    OperationProgress *progress_ = nullptr; // dialogProgress_ or the tests'
    std::unique_ptr<ProgressRelay> progressRelay_;
    std::unique_ptr<FileOperations> operations_;
};

} // namespace lmx
