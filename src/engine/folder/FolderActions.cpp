/*
 * Deletes or copies the entries of folder rows on disk so that the change can be undone. Prepare
 * records folder paths and entry names as strings, because the later steps alter the rows they
 * came from. When a backup is kept, the old entries are copied to a temporary folder before they
 * are touched, and undo reads them from there. Disk work happens in the Entry steps, while
 * CommitExecuteEntry changes the row; the Revert methods take back on disk what an Entry step did.
 */
#include "src/engine/folder/FolderActions.h"

#include "rare/PathAt.h"
#include "rare/Report.h"
#include "rare/TempFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace lmx {

// ---- FolderAction ----

FolderAction::FolderAction(ComparisonHost &host, FolderComparisonJob &job, int side, int itemIndex,
                           bool wholeBlock, bool undoOn, FileOperations &operations)
    : ItemAction(host, job, side, itemIndex, wholeBlock)
    , undoOn(undoOn)
    , operations(operations)
{}

FolderAction::~FolderAction()
{
    RemoveBackup();
}

// Of the data recorded here only names_ is indexed by side, so only it is flipped; the folder
// paths taken by Prepare stay as they are.
void FolderAction::SwapSides()
{
    ItemAction::SwapSides();
    for (auto &names : names_)
        std::swap(names[LeftSide], names[RightSide]);
}

// Fills names_ parallel to entries, one element per entry in the same order, with the middle slot
// left empty. It has to run again whenever entries changes.
void FolderAction::RecordNames()
{
    names_.clear();
    for (const RowState &entry : entries) {
        const auto &row = static_cast<const FolderItem &>(*entry.row);
        names_.push_back({row.EntryName(LeftSide).ToUtf8(), {}, row.EntryName(RightSide).ToUtf8()});
    }
}

// The index comes from the address of state, so state must be an element of entries itself, never
// a copy: &entries[2] minus entries.data() is 2 and selects names_[2].
const std::string &FolderAction::NameOn(const RowState &state, int side) const
{
    return names_[std::size_t(&state - entries.data())][side];
}

std::string FolderAction::FolderOf(int side) const
{
    return job.paths[side].ToUtf8();
}

// One missing name refuses the whole action; the BeforeExecute methods ask this first, so no
// backup folder is made in vain.
bool FolderAction::NamedOn(int side) const
{
    for (const RowState &entry : entries) {
        if (NameOn(entry, side).empty()) {
            LMX_WARNING("no entry on side %d of row %d to act on", side, itemIndex);
            return false;
        }
    }
    return true;
}

bool FolderAction::MakeBackup()
{
    backupFolder = rare::CreateTempFolder(rare::TempPrefix()).ToUtf8();
    return !backupFolder.empty();
}

// May be called repeatedly: the path is cleared, so a second call finds it empty and does not
// touch the disk.
void FolderAction::RemoveBackup()
{
    if (!backupFolder.empty() && EntryExists(backupFolder))
        RemoveTree(backupFolder);
    backupFolder.clear();
    backupValid = false;
}

bool FolderAction::BackupHolds() const
{
    if (backupFolder.empty())
        return false;
    for (const RowState &entry : entries) {
        if (!EntryExists(JoinPath(backupFolder, NameOn(entry, side)))) {
            LMX_WARNING("the backup '%s' of '%s' is gone", backupFolder.c_str(),
                        NameOn(entry, side).c_str());
            return false;
        }
    }
    return true;
}

// The new name lies in the same folder, so this is a plain rename and no contents are copied. An
// empty answer means that the entry was not moved.
std::string FolderAction::MoveAside(const std::string &folder, const std::string &name)
{
    const std::string from = JoinPath(folder, name);
    const rare::PathAt source(from);
    const std::string aside = CreateUniqueEntry(folder, [&](const std::string &to) {
        const rare::PathAt target(to);
        // Never over an existing entry: the name is taken in the same step.
        return source && target &&
               renameat2(source.Folder(), source.Name(), target.Folder(), target.Name(),
                         RENAME_NOREPLACE) == 0;
    });
    if (aside.empty())
        LMX_WARNING("cannot move '%s' aside", from.c_str());
    return aside;
}

// Moving the old entry away first makes this a true replacement. CopyInto merges into an existing
// folder, which would leave old files among the new ones, and a file cannot be copied over a
// folder. The two names may differ, for instance in case: replacing a.txt by A.txt leaves only
// A.txt.
bool FolderAction::ReplaceEntry(const std::string &fromFolder, const std::string &newName,
                                const std::string &folder, const std::string &oldName,
                                int progressId)
{
    const std::string aside = MoveAside(folder, oldName);
    if (aside.empty())
        return false;
    if (operations.CopyInto(fromFolder, folder, newName, progressId)) {
        RemoveTree(aside);
        return true;
    }
    // A partial copy has to go first: when both names are equal, it would block the rename of a
    // folder back to its place.
    RemoveTree(JoinPath(folder, newName));
    if (!RenameEntry(aside, JoinPath(folder, oldName)))
        LMX_WARNING("cannot put '%s' back from '%s'", oldName.c_str(), aside.c_str());
    return false;
}

void FolderAction::AfterExecute()
{
    backupValid = KeepsBackup();
}

void FolderAction::ExecuteFailed()
{
    if (KeepsBackup())
        RemoveBackup();
}

// The old entries are back in place, so the copies have served; BeforeExecute asks for a new
// backup.
void FolderAction::AfterUndo()
{
    if (KeepsBackup())
        RemoveBackup();
}

// ---- FolderDeleteAction ----

FolderDeleteAction::FolderDeleteAction(ComparisonHost &host, FolderComparisonJob &job, int side,
                                       int itemIndex, bool wholeBlock, bool undoOn,
                                       FileOperations &operations)
    : FolderAction(host, job, side, itemIndex, wholeBlock, undoOn, operations)
{}

void FolderDeleteAction::Prepare()
{
    backupValid = false;
    sideFolder = FolderOf(side);
    RecordNames();
}

bool FolderDeleteAction::BeforeExecute()
{
    if (!NamedOn(side))
        return false;
    return MakeBackupIfKept();
}

bool FolderDeleteAction::ExecuteEntry(ResultItem &, const RowState &state)
{
    const std::string &name = NameOn(state, side);
    // The backup must be complete before the deletion starts; if it fails, the entry has not been
    // touched.
    if (undoOn && !operations.CopyInto(sideFolder, backupFolder, name, StrProgressBackingUp))
        return false;
    if (operations.Recycle(JoinPath(sideFolder, name), StrProgressDeleting))
        return true;
    // A deletion that failed half-way must not lose what it removed: the
    // backup is about to go with the failed action.
    if (undoOn)
        operations.CopyInto(backupFolder, sideFolder, name, StrProgressRestoring);
    return false;
}

void FolderDeleteAction::CommitExecuteEntry(ResultItem &row, const RowState &)
{
    RemoveSideLine(row, side);
}

void FolderDeleteAction::RevertExecuteEntry(ResultItem &, const RowState &state)
{
    if (undoOn)
        operations.CopyInto(backupFolder, sideFolder, NameOn(state, side), StrProgressRestoring);
}

bool FolderDeleteAction::BeforeUndo()
{
    return BackupHolds();
}

// Copies out of the backup instead of moving, so the backup stays whole until AfterUndo and a
// failed undo can be tried again.
bool FolderDeleteAction::UndoEntry(ResultItem &, const RowState &state)
{
    return operations.CopyInto(backupFolder, sideFolder, NameOn(state, side), StrProgressRestoring);
}

void FolderDeleteAction::RevertUndoEntry(ResultItem &, const RowState &state)
{
    RemoveTree(JoinPath(sideFolder, NameOn(state, side)));
}

bool FolderDeleteAction::KeepsBackup() const
{
    return undoOn;
}

// ---- FolderCopyAction ----

FolderCopyAction::FolderCopyAction(ComparisonHost &host, FolderComparisonJob &job, int side,
                                   int itemIndex, bool wholeBlock, bool undoOn,
                                   FileOperations &operations)
    : FolderAction(host, job, side, itemIndex, wholeBlock, undoOn, operations)
{}

int FolderCopyAction::DescriptionId() const
{
    if (side == LeftSide)
        return wholeBlock ? StrDescCopyBlockLeft : StrDescCopyLineLeft;
    return wholeBlock ? StrDescCopyBlockRight : StrDescCopyLineRight;
}

// Only a Different row has an entry in the destination to keep.
bool FolderCopyAction::KeepsBackup() const
{
    // The first entry decides for the whole block, and its kind is read from the saved state, not
    // from the row that CommitExecuteEntry changes.
    return undoOn && !entries.empty() && entries.front().kind == RowKind::Different;
}

void FolderCopyAction::Prepare()
{
    backupValid = false;
    sourceFolder = FolderOf(SourceSide());
    destFolder = FolderOf(side);
    RecordNames();
    existed_.assign(entries.size(), 0);
}

bool FolderCopyAction::BeforeExecute()
{
    if (!NamedOn(SourceSide()))
        return false;
    return MakeBackupIfKept();
}

bool FolderCopyAction::ExecuteEntry(ResultItem &, const RowState &state)
{
    const std::string &sourceName = NameOn(state, SourceSide());
    const std::string &destName = NameOn(state, side);
    if (!KeepsBackup()) {
        const std::string target = JoinPath(destFolder, sourceName);
        const bool existed = EntryExists(target);
        // Noted before the refusal below, so that RevertExecuteEntry leaves an entry alone that
        // was there before the copy.
        existed_[std::size_t(&state - entries.data())] = existed;
        // A row of one side promises an empty place.  Should an entry have
        // come there since the comparison, replacing it with no backup could
        // not be undone: its undo would delete the copy, and the entry with it.
        if (undoOn && existed) {
            LMX_WARNING("'%s' appeared since the comparison; not replaced", target.c_str());
            return false;
        }
        if (operations.CopyInto(sourceFolder, destFolder, sourceName, StrProgressCopying))
            return true;
        // Only a place that was empty is cleared after a failure. Where an entry existed, the copy
        // may have merged into it, and removing the target would take the older contents too.
        if (!existed)
            RemoveTree(target);
        return false;
    }
    // The old destination is held twice while the copy runs: in the backup
    // for a later undo, and under an aside name to be put back at once
    // should the copy fail.
    if (!operations.CopyInto(destFolder, backupFolder, destName, StrProgressBackingUp))
        return false;
    return ReplaceEntry(sourceFolder, sourceName, destFolder, destName, StrProgressCopying);
}

void FolderCopyAction::CommitExecuteEntry(ResultItem &row, const RowState &)
{
    ShowOtherSide(row, side);
}

void FolderCopyAction::RevertExecuteEntry(ResultItem &, const RowState &state)
{
    if (KeepsBackup()) {
        // The copy replaced the entry: the backup has the old one.
        RemoveTree(JoinPath(destFolder, NameOn(state, SourceSide())));
        operations.CopyInto(backupFolder, destFolder, NameOn(state, side), StrProgressRestoring);
    } else if (!existed_[std::size_t(&state - entries.data())]) {
        RemoveTree(JoinPath(destFolder, NameOn(state, SourceSide())));
    }
}

bool FolderCopyAction::BeforeUndo()
{
    return !KeepsBackup() || BackupHolds();
}

bool FolderCopyAction::UndoEntry(ResultItem &, const RowState &state)
{
    const std::string &sourceName = NameOn(state, SourceSide());
    if (!KeepsBackup())
        return operations.Recycle(JoinPath(destFolder, sourceName), StrProgressDeleting);
    // The copy stands under the source's name, so the names trade places: if a.txt was copied over
    // A.txt, a.txt is moved aside and A.txt comes back from the backup.
    return ReplaceEntry(backupFolder, NameOn(state, side), destFolder, sourceName,
                        StrProgressRestoring);
}

void FolderCopyAction::RevertUndoEntry(ResultItem &, const RowState &state)
{
    operations.CopyInto(sourceFolder, destFolder, NameOn(state, SourceSide()), StrProgressCopying);
}

} // namespace lmx
