/*
 * Turns commands and drags on the current row into copy and delete actions and runs them. Handle,
 * DropRows and DeleteDraggedRows ask RowCommandEnabled first, then go through Copy or Delete to
 * Run and Busy; the file operations report back through the relay to the current progress. That
 * progress may let the event loop run in mid-action, so a command can arrive before the previous
 * one has returned; running_, raised by Busy, is what turns it away.
 */
#include "src/ui/folder/FolderFrame.h"

#include "gui/BoxChoosers.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/folder/FolderActions.h"
#include "src/engine/folder/FolderComparisonJob.h"
#include "src/engine/folder/FolderSettings.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/platform/TrashFileOperations.h"
#include "src/ui/folder/DialogProgress.h"
#include "src/ui/folder/FolderCommandRules.h"
#include "src/ui/folder/FolderView.h"
#include "src/ui/shell/ChildView.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/DiffView.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/shell/Prompts.h"

namespace lmx {

// What the file operations report to: whichever progress the frame has now.
class FolderFrame::ProgressRelay : public OperationProgress
{
public:
    // The operations take their progress once, at construction; the relay stays the same object
    // while SetProgress changes what stands behind it.
    explicit ProgressRelay(FolderFrame &frame)
        : frame_(frame)
    {}
    void Begin(int titleId, const ProgressTotal &total) override
    {
        // progress_ is read afresh on each call, so a swap in mid-operation would send Advance and
        // End to a progress that never had its Begin.
        frame_.progress_->Begin(titleId, total);
    }
    bool Advance(std::int64_t amount) override { return frame_.progress_->Advance(amount); }
    void End() override { frame_.progress_->End(); }

private:
    FolderFrame &frame_;
};

// The initialisers follow the order of the members' declaration, and each uses the ones before it.
// The relay and the question only keep the frame's address here; they use it once an operation
// runs.
FolderFrame::FolderFrame(QWidget *parent)
    : ChildFrame(Kind::Folder, parent)
    , dialogProgress_(std::make_unique<DialogProgress>(this))
    , progress_(dialogProgress_.get())
    , progressRelay_(std::make_unique<ProgressRelay>(*this))
    , operations_(std::make_unique<TrashFileOperations>(
          progressRelay_.get(),
          [this](const std::string &path) { return MayDeletePermanently(path); }))
{
    InstallPane(new FolderView(*this));
}

// The actions on the undo stack keep a reference to the operations, which go
// first; they never use them when destroyed (a backup is removed directly).
FolderFrame::~FolderFrame() = default;

void FolderFrame::SetProgress(OperationProgress *progress)
{
    progress_ = progress ? progress : dialogProgress_.get();
}

bool FolderFrame::CanDiscard()
{
    return !OperationRunning();
}

std::unique_ptr<ComparisonJob> FolderFrame::MakeComparison()
{
    const AppSettings &settings = LiveSettings();
    // Fixed once per comparison: Copy, Delete and Run read undoOn_, not the live setting, so a
    // change of the setting waits for the next comparison.
    undoOn_ = settings.FolderUndo();
    return std::make_unique<FolderComparisonJob>(
        BoxTextPath(Pane()->PathOf(LeftSide)), BoxTextPath(Pane()->PathOf(RightSide)),
        ComparisonSettingsFrom(settings), FolderSettingsFrom(settings));
}

void FolderFrame::ShowIdenticalMessage()
{
    ThePrompts().Inform(this, ToQString(rare::LoadResString(StrFoldersIdentical)),
                        Prompts::Icon::Information);
}

FolderComparisonJob *FolderFrame::Job() const
{
    // Null without a job and also for a job of another type; Copy and Delete test for it.
    return dynamic_cast<FolderComparisonJob *>(Session().Job());
}

FolderItem *FolderFrame::CurrentRow() const
{
    FolderComparisonJob *job = Job();
    ResultItem *row = Session().CurrentItem();
    // The downcast is unchecked and rests on Job() having found a folder comparison, whose rows
    // are folder items.
    return job && row ? static_cast<FolderItem *>(row) : nullptr;
}

bool FolderFrame::RowCommandEnabled(int id) const
{
    // A running operation counts as having no current row, which disables the row commands as a
    // group.
    const FolderItem *row = OperationRunning() ? nullptr : CurrentRow();
    if (!row || !FolderRowCommandEnabled(id, row->kind, Session().CurrentSide()))
        return false;
    // The rules know only kinds and sides. A copy also needs its target writable, which is the
    // side named by the command and not the current one.
    switch (id) {
    case ID_COPY_LINE_LEFT:
    case ID_COPY_BLOCK_LEFT:
        return IsSideWritable(LeftSide);
    case ID_COPY_LINE_RIGHT:
    case ID_COPY_BLOCK_RIGHT:
        return IsSideWritable(RightSide);
    default:
        return true;
    }
}

bool FolderFrame::Update(int id, CommandState &state)
{
    if (IsFolderRowCommand(id)) {
        state.enabled = RowCommandEnabled(id);
        return true;
    }
    // A command the base does not own keeps its state untouched, even while an operation runs.
    const bool owned = ChildFrame::Update(id, state);
    if (owned && OperationRunning())
        state.enabled = false;
    return owned;
}

void FolderFrame::Handle(int id)
{
    // A row command ends here even when it is disabled, so it never falls through to the base. The
    // test is repeated because a caller may not have asked Update first.
    if (IsFolderRowCommand(id)) {
        if (RowCommandEnabled(id))
            RunRowCommand(id);
        return;
    }
    if (OperationRunning())
        return;
    // Undo and redo copy and delete entries too.
    if (id == ID_EDIT_UNDO) {
        Busy([&] { return Session().CanUndo() && Session().Undo(); });
        return;
    }
    if (id == ID_EDIT_REDO) {
        Busy([&] { return Session().CanRedo() && Session().Redo(); });
        return;
    }
    ChildFrame::Handle(id);
}

void FolderFrame::RunRowCommand(int id)
{
    switch (id) {
    case ID_OPEN_ROW:
        OpenRow();
        break;
    case ID_OPEN_WITH_PROGRAM:
        OpenWithProgram();
        break;
    case ID_COPY_LINE_LEFT:
    case ID_COPY_BLOCK_LEFT:
        // The side and the extent both come from the id: ID_COPY_BLOCK_LEFT gives Copy(LeftSide,
        // true), ID_COPY_LINE_LEFT gives Copy(LeftSide, false).
        Copy(LeftSide, id == ID_COPY_BLOCK_LEFT);
        break;
    case ID_COPY_LINE_RIGHT:
    case ID_COPY_BLOCK_RIGHT:
        Copy(RightSide, id == ID_COPY_BLOCK_RIGHT);
        break;
    case ID_DELETE_LINE:
    case ID_DELETE_BLOCK:
        Delete(id == ID_DELETE_BLOCK);
        break;
    default:
        break;
    }
}

void FolderFrame::OpenRow()
{
    const FolderItem *row = CurrentRow();
    auto *main = qobject_cast<MainFrame *>(window());
    if (!row || !main)
        return;
    // The very entries, whatever bytes their names hold.
    const rare::String left = Job()->EntryPath(*row, LeftSide);
    const rare::String right = Job()->EntryPath(*row, RightSide);
    if (row->isFolder)
        main->OpenFolderComparison(left, right);
    else
        main->OpenFileComparison(left, right);
}

void FolderFrame::OpenWithProgram()
{
    // A current row implies a job, so Job() needs no test of its own here.
    if (const FolderItem *row = CurrentRow())
        OpenWithShell(Job()->EntryPath(*row, Session().CurrentSide()));
}

bool FolderFrame::DropRows(int targetSide, int targetRow, bool wholeBlock)
{
    const FolderItem *row = CurrentRow();
    if (!row || targetRow != Session().CurrentRow() || row->kind == RowKind::Same ||
        targetSide == Session().CurrentSide())
        return false;
    // The line command stands for the block as well, since RowCommandEnabled treats the two alike.
    // A target that is neither left nor right gives 0 and is refused.
    const int command = targetSide == LeftSide    ? ID_COPY_LINE_LEFT
                        : targetSide == RightSide ? ID_COPY_LINE_RIGHT
                                                  : 0;
    if (command == 0 || !RowCommandEnabled(command))
        return false;
    const bool copied = Copy(targetSide, wholeBlock);
    if (!copied && Pane())
        Pane()->Layout();
    return copied;
}

bool FolderFrame::DeleteDraggedRows(bool wholeBlock)
{
    if (!LiveSettings().DropDelete() || !RowCommandEnabled(ID_DELETE_LINE))
        return false;
    const bool deleted = Delete(wholeBlock);
    if (!deleted && Pane())
        Pane()->Layout();
    return deleted;
}

bool FolderFrame::Copy(int side, bool wholeBlock)
{
    FolderComparisonJob *job = Job();
    if (!job)
        return false;
    return Run(ItemAction::Create<FolderCopyAction>(Session(), *job, side, Session().CurrentRow(),
                                                    wholeBlock, undoOn_, *operations_));
}

bool FolderFrame::Delete(bool wholeBlock)
{
    FolderComparisonJob *job = Job();
    if (!job)
        return false;
    return Run(ItemAction::Create<FolderDeleteAction>(Session(), *job, Session().CurrentSide(),
                                                      Session().CurrentRow(), wholeBlock, undoOn_,
                                                      *operations_));
}

bool FolderFrame::Run(std::unique_ptr<Action> action)
{
    // With undo on, the action passes to the session. Otherwise it still belongs to this function
    // and is destroyed on return, after its single run.
    return Busy([&] { return undoOn_ ? Session().Perform(std::move(action)) : action->Execute(); });
}

// The count goes up before the work starts, because the work may run the event loop and so reach
// Update, Handle or CanDiscard. Being a count and not a flag, it would go 0, 1, 2, 1, 0 for a
// nested call and OperationRunning() would hold until the outermost one ended.
template<typename Work>
bool FolderFrame::Busy(Work work)
{
    ++running_;
    const bool done = work();
    --running_;
    return done;
}

bool FolderFrame::MayDeletePermanently(const std::string &path)
{
    // With undo on, the action holds a copy of what it deletes (or deletes
    // its own copy), so the entry is not lost.
    if (undoOn_)
        return true;
    const QString text = ToQString(rare::LoadResStringFormatted(
        StrDeleteForGoodQuestion, rare::DisplayText(rare::String(path, rare::CodePage::Utf8))));
    // An answer other than Yes makes Recycle keep the entry and report failure.
    return ThePrompts().Ask(this, text, QMessageBox::Yes | QMessageBox::No,
                            Prompts::Icon::Warning) == QMessageBox::Yes;
}

} // namespace lmx
