// The two actions of a folder comparison: deleting an entry on one side and
// copying it over to the other side.  With undo on, whatever an action
// replaces or deletes is first copied into a backup folder of its own
// ("lmx-NNNNN.tmp" in the temporary folder), which lives exactly as long as
// the action stays executed on the undo stack.
#pragma once

#include "src/engine/StringIds.h"
#include "src/engine/edit/ItemAction.h"
#include "src/engine/folder/FileOperations.h"
#include "src/engine/folder/FolderComparisonJob.h"

#include <array>
#include <string>
#include <vector>

namespace lmx {

// What the two actions share: the file operations, the undo switch and the
// backup folder.
class FolderAction : public ItemAction
{
public:
    // Removes the backup folder while the action holds one.
    ~FolderAction() override;

    // The backup folder while it exists, else empty.
    std::string BackupFolder() const { return backupValid ? backupFolder : std::string(); }

    // Sides 0 and 2 exchange, and so do the names recorded for them.
    void SwapSides() override;

protected:
    FolderAction(ComparisonHost &host, FolderComparisonJob &job, int side, int itemIndex,
                 bool wholeBlock, bool undoOn, FileOperations &operations);

    // Records each entry's names, as the rows show them now: once an
    // action has run, a row shows other names.  Called by Prepare.
    void RecordNames();
    // The entry's recorded name on a side, as the system's bytes.
    const std::string &NameOn(const RowState &state, int side) const;
    // The job's folder of a side, as the system's bytes.
    std::string FolderOf(int side) const;
    // Whether every entry has a name on `side`.  A side without an entry has
    // none, and its folder joined with an empty name is the compared folder
    // itself: an action there would copy or delete the whole folder.
    bool NamedOn(int side) const;
    // A new backup folder; false when none could be made.
    bool MakeBackup();
    void RemoveBackup();
    // Whether the backup still holds the copy of every entry's name on
    // `side` (the system cleans its temporary folder from time to time).
    bool BackupHolds() const;
    // Renames folder/name to a fresh "lmx-NNNNN.tmp" in the same folder;
    // answers the new path, or empty.
    static std::string MoveAside(const std::string &folder, const std::string &name);
    // Replaces folder/oldName with a copy of fromFolder/newName: the old
    // entry waits under an aside name until the copy is whole, and is put
    // back should the copy fail.  False when nothing was replaced.
    bool ReplaceEntry(const std::string &fromFolder, const std::string &newName,
                      const std::string &folder, const std::string &oldName, int progressId);

    // Whether this action keeps a backup of what it replaces or deletes;
    // the hooks below make, keep and remove the backup by it.
    virtual bool KeepsBackup() const = 0;
    bool MakeBackupIfKept() { return !KeepsBackup() || MakeBackup(); }
    void AfterExecute() override;
    void ExecuteFailed() override;
    void AfterUndo() override;

    const bool undoOn;
    FileOperations &operations;
    std::string backupFolder;
    bool backupValid = false;

private:
    std::vector<std::array<std::string, SideCount>> names_; // per entry and side
};

// Deletes the entry on `side` of each row (the window's current side).
class FolderDeleteAction : public FolderAction
{
public:
    int DescriptionId() const override
    {
        return wholeBlock ? StrDescDeleteBlock : StrDescDeleteLine;
    }

protected:
    friend class ItemAction;
    FolderDeleteAction(ComparisonHost &host, FolderComparisonJob &job, int side, int itemIndex,
                       bool wholeBlock, bool undoOn, FileOperations &operations);

    void Prepare() override;
    bool BeforeExecute() override;
    bool ExecuteEntry(ResultItem &row, const RowState &state) override;
    void CommitExecuteEntry(ResultItem &row, const RowState &state) override;
    void RevertExecuteEntry(ResultItem &row, const RowState &state) override;
    bool BeforeUndo() override;
    bool UndoEntry(ResultItem &row, const RowState &state) override;
    void RevertUndoEntry(ResultItem &row, const RowState &state) override;
    bool KeepsBackup() const override;

private:
    std::string sideFolder;
};

// Copies each row's entry from the other outer side into `side`, replacing
// what is there.  Offered for Different rows and for rows that exist on the
// source side alone; only a Different row has anything to back up, so with
// undo on a one-sided row whose empty place has since been taken is refused.
class FolderCopyAction : public FolderAction
{
public:
    int DescriptionId() const override;

protected:
    friend class ItemAction;
    FolderCopyAction(ComparisonHost &host, FolderComparisonJob &job, int side, int itemIndex,
                     bool wholeBlock, bool undoOn, FileOperations &operations);

    void Prepare() override;
    bool BeforeExecute() override;
    bool ExecuteEntry(ResultItem &row, const RowState &state) override;
    void CommitExecuteEntry(ResultItem &row, const RowState &state) override;
    void RevertExecuteEntry(ResultItem &row, const RowState &state) override;
    bool BeforeUndo() override;
    bool UndoEntry(ResultItem &row, const RowState &state) override;
    void RevertUndoEntry(ResultItem &row, const RowState &state) override;
    bool KeepsBackup() const override;

private:
    int SourceSide() const { return OtherSide(side); }

    std::string sourceFolder;
    std::string destFolder;
    // Without a backup, per entry: whether its destination held an entry
    // before the copy.  Such an entry cannot be put back, so a revert
    // leaves the copy there instead of deleting it.
    std::vector<char> existed_;
};

} // namespace lmx
