/*
 * Runs the merge side of a file comparison window: it decides which commands apply, turns edits
 * into actions for the session and writes sides to disk. Commands are offered in turn to the
 * display settings, the reading commands, the merge rules and the base frame. The edit methods
 * dereference TextJob() without a test, so their callers consult the merge rules first. Each
 * side's file and stamp in sideFiles_ must follow the model: StateChanged refills them for a new
 * job, SwapSides exchanges them and WriteSideFile updates them after a successful write.
 */
#include "src/ui/text/FileFrame.h"

#include "gui/BoxChoosers.h"
#include "rare/Report.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/edit/MergeEdit.h"
#include "src/engine/edit/SaveSide.h"
#include "src/engine/edit/TextActions.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/text/TextComparisonJob.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Prompts.h"
#include "src/ui/shell/WaitCursor.h"
#include "src/ui/text/FileView.h"
#include "src/ui/text/TextCommands.h"

#include <QMdiSubWindow>

namespace lmx {

namespace {

// A name as a message shows it: escaped bytes as U+FFFD.
rare::String ShownName(const rare::String &path)
{
    return rare::DisplayText(path);
}

QString Message(int id)
{
    return ToQString(rare::LoadResString(id));
}

template<typename... Args>
QString Message(int id, const Args &...args)
{
    return ToQString(rare::LoadResStringFormatted(id, args...));
}

bool IsWholeDifference(int id)
{
    return id == ID_DELETE_BLOCK || id == ID_COPY_BLOCK_LEFT || id == ID_COPY_BLOCK_RIGHT;
}

} // namespace

FileFrame::FileFrame(QWidget *parent)
    : ChildFrame(Kind::File, parent)
    , readingCommands_(new TextCommands(*this))
{
    InstallPane(new FileView(*this));
}

FileView &FileFrame::FilePane() const
{
    // The unchecked cast relies on the constructor, which installs a FileView; a pane of another
    // type would need a change here too.
    return static_cast<FileView &>(*Pane());
}

TextComparisonJob *FileFrame::TextJob() const
{
    // Null both when the session has no job and when its job is of another kind, so one test
    // covers the two cases.
    return dynamic_cast<TextComparisonJob *>(Session().Job());
}

MergeSituation FileFrame::Situation() const
{
    const ComparisonSession &session = Session();
    MergeSituation s;
    // Both parts are needed: a finished comparison with no text model does not count as compared.
    s.compared = session.State() == ComparisonState::Compared && TextJob();
    // Without a current row, kind keeps the default of MergeSituation.
    if (const ResultItem *row = session.CurrentItem())
        s.kind = row->kind;
    s.currentSide = session.CurrentSide();
    for (int side = 0; side < SideCount; ++side) {
        s.writable[side] = IsSideWritable(side);
        s.modified[side] = session.IsSideModified(side);
    }
    return s;
}

bool FileFrame::IsSideWritable(int side) const
{
    const TextComparisonJob *job = TextJob();
    // The namespace qualifier is required: inside the class, the plain name finds this
    // one-argument member and hides the free function. The last argument tests job first, since it
    // may be null.
    return lmx::IsSideWritable(job != nullptr, LiveSettings().AllowReadOnly(),
                               job && job->ReadOnly(side));
}

namespace {

// The ShowLineNumbers value of a number command, or -1.
int NumberModeOf(int id)
{
    switch (id) {
    case ID_ROW_NUMBERS:
        return 0;
    case ID_LINE_NUMBERS:
        return 1;
    case ID_NO_NUMBERS:
        return 2;
    default:
        return -1;
    }
}

// The state of a display command; false for another command.
bool DisplayCommandUpdate(int id, CommandState &state)
{
    const AppSettings &settings = LiveSettings();
    // Mode 0 is a real mode (row numbers), so the test is for non-negative, not for non-zero.
    if (const int mode = NumberModeOf(id); mode >= 0) {
        state.enabled = true;
        state.checked = settings.ShowLineNumbers() == mode;
        return true;
    }
    if (id == ID_VIEW_WHITE_SPACE) {
        state.enabled = true;
        state.checked = settings.ShowWhiteSpace();
        return true;
    }
    return false;
}

} // namespace

bool FileFrame::HandleDisplayCommand(int id)
{
    AppSettings &settings = LiveSettings();
    if (const int mode = NumberModeOf(id); mode >= 0)
        settings.SetShowLineNumbers(mode);
    else if (id == ID_VIEW_WHITE_SPACE)
        settings.SetShowWhiteSpace(!settings.ShowWhiteSpace());
    else
        return false;
    RelayoutViews();
    return true;
}

std::unique_ptr<ComparisonJob> FileFrame::MakeComparison()
{
    const FileView &pane = FilePane();
    return std::make_unique<TextComparisonJob>(BoxTextPath(pane.PathOf(LeftSide)),
                                               BoxTextPath(pane.PathOf(RightSide)),
                                               ComparisonSettingsFrom(LiveSettings()));
}

void FileFrame::ShowIdenticalMessage()
{
    ThePrompts().Inform(this, Message(StrFilesIdentical), Prompts::Icon::Information);
}

void FileFrame::StateChanged()
{
    // A new model: each outer side's own file is the one it was loaded from.
    // (An exchange of the sides keeps the model; SwapSides exchanges the
    // files itself.)
    const ComparisonJob *job = Session().Job();
    // Other state changes arrive with the same job and must not reset the files, or the path and
    // stamp recorded by a save would be lost.
    if (job != filesOf_) {
        filesOf_ = job;
        // Clears the merge side as well. Its path then stays empty, which sends its first save to
        // the chooser.
        sideFiles_ = {};
        if (const TextComparisonJob *text = TextJob()) {
            for (const int side : {LeftSide, RightSide})
                sideFiles_[side] = {text->paths[side], text->loadStamp[side]};
        }
    }
    ChildFrame::StateChanged();
}

void FileFrame::SwapSides()
{
    if (!Session().Job())
        return;
    ChildFrame::SwapSides();
    // With A loaded on the left and B on the right, the left side's own file is now B, so a plain
    // save still writes each text back to the file it came from. The merge side's entry is not
    // touched.
    std::swap(sideFiles_[LeftSide], sideFiles_[RightSide]);
}

// ---- Discarding

bool FileFrame::CanDiscard()
{
    // Stops at the first side that says no. Sides already saved by then stay saved, and later ones
    // are not asked about.
    for (int side = 0; side < SideCount; ++side) {
        if (!CanDiscardSide(side))
            return false;
    }
    return true;
}

bool FileFrame::CanDiscardSide(int side)
{
    // With confirmation turned off, modified sides are given up without a question.
    if (!LiveSettings().AskConfirmation() || !Session().IsSideModified(side))
        return true;
    const QString path = FilePane().PathOf(side);
    // A side whose box is empty, such as an unnamed merge result, is shown under the hint text
    // instead of a blank name.
    const rare::String name =
        path.isEmpty() ? rare::LoadResString(StrFileHint) : ShownName(FromQString(path));
    switch (ThePrompts().Ask(this, Message(StrSaveChangesQuestion, name),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                             Prompts::Icon::Question)) {
    case QMessageBox::Yes:
        // A save that fails, or a chooser that is cancelled, answers false, so the unsaved text is
        // not discarded.
        return FilePane().WriteSide(side);
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

// ---- Writing

bool FileFrame::WriteSideFile(int side, int linesOf, const rare::String &path, bool askIfChanged)
{
    const TextComparisonJob *job = TextJob();
    if (!job)
        return false;
    const rare::String name = ShownName(path);
    // The stamp belongs to the side's own file, so askIfChanged makes sense only when path is that
    // file; both callers that pass true make sure of it. Any answer but Yes leaves the file as it
    // is.
    if (askIfChanged && rare::FileChangedSince(path, sideFiles_[side].stamp) &&
        ThePrompts().Ask(this, Message(StrOverwriteChangedFile, name),
                         QMessageBox::Yes | QMessageBox::No,
                         Prompts::Icon::Warning) != QMessageBox::Yes)
        return false;
    std::string error;
    rare::FileStamp stamp;
    ResultCode code;
    {
        WaitCursor wait;
        code = SaveSide(*job, linesOf, path, &error, &stamp);
    }
    if (code != ResultCode::Done) {
        const rare::String reason = rare::TextFromUtf8(error);
        ThePrompts().Inform(this, Message(StrSaveFailed, name, reason), Prompts::Icon::Error);
        return false;
    }
    // The new stamp replaces the old one. Otherwise the next save would take this write for a
    // change made by someone else and ask about it.
    sideFiles_[side] = {path, stamp};
    Session().MarkSideSaved(side);
    return true;
}

void FileFrame::ReplaceFile(int target)
{
    if (ThePrompts().Ask(this, Message(StrReplaceFileQuestion), QMessageBox::Yes | QMessageBox::No,
                         Prompts::Icon::Question) != QMessageBox::Yes)
        return;
    // The file the target side shows, whatever its box names now: the
    // question is about that file.
    const rare::String path = sideFiles_[target].path;
    if (path.IsEmpty()) {
        LMX_WARNING("side %d has no file to replace", target);
        return;
    }
    // Since askIfChanged is true, a second question can follow if the target changed on the disk.
    // A refusal or a failed write leaves the window open.
    if (!WriteSideFile(target, OtherSide(target), path, true))
        return;
    // Only the target counts as saved: an unsaved change of the other side
    // is asked about by the close.
    if (QMdiSubWindow *window = SubWindow())
        window->close();
}

// ---- Edits

bool FileFrame::Perform(std::unique_ptr<Action> action)
{
    if (Session().Perform(std::move(action)))
        return true;
    LayoutPane();
    return false;
}

void FileFrame::DeleteRows(bool wholeDifference)
{
    ComparisonSession &session = Session();
    Perform(ItemAction::Create<TextDeleteAction>(session, *TextJob(), session.CurrentSide(),
                                                 session.CurrentRow(), wholeDifference));
}

void FileFrame::CopyRows(int targetSide, bool wholeDifference)
{
    ComparisonSession &session = Session();
    Perform(ItemAction::Create<TextCopyAction>(session, *TextJob(), targetSide,
                                               session.CurrentRow(), wholeDifference));
}

void FileFrame::InsertEmptyLine()
{
    ComparisonSession &session = Session();
    Perform(std::make_unique<TextInsertLineAction>(session, *TextJob(), session.CurrentSide(),
                                                   session.CurrentRow()));
}

bool FileFrame::DropRows(int targetSide, int targetRow, bool wholeDifference)
{
    // Drops do not pass through Handle, so the rule is checked here, before TextJob() is
    // dereferenced.
    if (!CanDropOn(Situation(), targetSide)) {
        LayoutPane();
        return false;
    }
    ComparisonSession &session = Session();
    // The drag names no source, so the session's current side and row stand for the dragged row.
    // With side 0, row 12 current, a drop on side 0 moves that row, and a drop on side 2 copies it
    // there.
    const int side = session.CurrentSide();
    const int row = session.CurrentRow();
    if (targetSide == side)
        return Perform(ItemAction::Create<TextDropMoveAction>(session, *TextJob(), side, row,
                                                              wholeDifference, targetRow));
    return Perform(std::make_unique<TextDropCopyAction>(session, *TextJob(), side, row,
                                                        wholeDifference, targetSide, targetRow));
}

bool FileFrame::DeleteDraggedRows(bool wholeDifference)
{
    // Same edit as DeleteRows, but reached from a drag, so it makes its own check and reports
    // whether the delete was done.
    if (!CanDeleteLine(Situation())) {
        LayoutPane();
        return false;
    }
    ComparisonSession &session = Session();
    return Perform(ItemAction::Create<TextDeleteAction>(session, *TextJob(), session.CurrentSide(),
                                                        session.CurrentRow(), wholeDifference));
}

// ---- Commands

bool FileFrame::Update(int id, CommandState &state)
{
    if (DisplayCommandUpdate(id, state))
        return true;
    if (readingCommands_->Update(id, state) || ChildFrame::Update(id, state))
        return true;
    // An empty result means the id is no merge command and goes back as unknown; false means it is
    // one but disabled now.
    const std::optional<bool> enabled = MergeCommandEnabled(id, Situation());
    if (!enabled)
        return false;
    state.enabled = *enabled;
    return true;
}

void FileFrame::Handle(int id)
{
    if (HandleDisplayCommand(id))
        return;
    CommandState reading;
    // Update serves only to find out whether the id is a reading command; the state it fills in is
    // not looked at here.
    if (readingCommands_->Update(id, reading)) {
        readingCommands_->Handle(id);
        return;
    }
    const std::optional<bool> enabled = MergeCommandEnabled(id, Situation());
    // The base frame gets only ids that nothing above claimed.
    if (!enabled) {
        ChildFrame::Handle(id);
        return;
    }
    // A disabled merge command ends here and is not passed on. Callers may send an id without
    // asking Update first, and the edits below need the conditions the rules check.
    if (!*enabled)
        return;
    // True for the block ids, false for the line ids: ID_COPY_BLOCK_LEFT copies the whole
    // difference, ID_COPY_LINE_LEFT just the current row. Inserting and replacing ignore it.
    const bool whole = IsWholeDifference(id);
    switch (id) {
    case ID_DELETE_LINE:
    case ID_DELETE_BLOCK:
        DeleteRows(whole);
        break;
    case ID_COPY_LINE_LEFT:
    case ID_COPY_BLOCK_LEFT:
        CopyRows(LeftSide, whole);
        break;
    case ID_COPY_LINE_RIGHT:
    case ID_COPY_BLOCK_RIGHT:
        CopyRows(RightSide, whole);
        break;
    case ID_INSERT_EMPTY_LINE:
        InsertEmptyLine();
        break;
    case ID_REPLACE_LEFT_FILE:
        ReplaceFile(LeftSide);
        break;
    case ID_REPLACE_RIGHT_FILE:
        ReplaceFile(RightSide);
        break;
    default:
        break;
    }
}

} // namespace lmx
