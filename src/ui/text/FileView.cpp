/*
 * Sets up the path boxes of a file window with the text view below them, and decides where a save
 * goes. WriteSide handles the plain save and falls back to WriteSideAs when the box does not name
 * the side's own file; both leave the writing, its messages and the record of the own file to
 * FileFrame::WriteSideFile. Save commands are judged by the frame's current situation, and all
 * other commands go to ChildView.
 */
#include "src/ui/text/FileView.h"

#include "gui/BoxChoosers.h"
#include "gui/HistoryComboBox.h"
#include "gui/HoverButton.h"
#include "gui/StaticImage.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/text/TextComparisonJob.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/ChildFrame.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/PanePaths.h"
#include "src/ui/shell/Prompts.h"
#include "src/ui/text/FileFrame.h"
#include "src/ui/text/TextDiffView.h"

namespace lmx {

namespace {

// This table and the three below are indexed by side number, so their order must stay left, merge,
// right.
constexpr std::array<const char16_t *, 3> BoxNames{u"LeftFile", u"MergeFile", u"RightFile"};
constexpr std::array<int, 3> BrowseTips{StrBrowseLeftFileTip, StrBrowseMergeFileTip,
                                        StrBrowseRightFileTip};
constexpr std::array<int, 3> BrowseTitles{StrOpenLeftFileTitle, StrOpenMergeFileTitle,
                                          StrOpenRightFileTitle};
constexpr std::array<int, 3> SaveTitles{StrSaveLeftFileTitle, StrSaveMergeFileTitle,
                                        StrSaveRightFileTitle};

} // namespace

FileView::FileView(FileFrame &frame)
    : ChildView(frame)
    , fileFrame_(frame)
{
    SetHint(ToQString(rare::LoadResString(StrFileHint)));
    const QPixmap readOnly(QStringLiteral(":/images/image-168.png"));
    for (int side = 0; side < 3; ++side) {
        BrowseButton(side).setToolTip(ToQString(rare::LoadResString(BrowseTips[side])));
        // Slot 1 must match the value SideIndicator returns for a read-only side. The indicator
        // starts at -1, as no model is loaded yet.
        Indicator(side).SetImage(1, readOnly);
        Indicator(side).Show(-1);
        HistoryComboBox &box = Box(side);
        box.SetDropMode(HistoryComboBox::AcceptsFiles);
        box.BindHistory(&LiveSettings().FileHistory(side));
        box.SetName(BoxNames[side]);
    }
    auto *view = new TextDiffView(frame.Session());
    SetView(view);
    view->SetDropTarget(&frame);
    // The window checks the command's rule again before it runs it.
    connect(view, &TextDiffView::CommandRequested, this, [&frame](int id) { frame.Handle(id); });
    // The merge box's text is stored like the others but not brought back.
    RestoreSide(LeftSide);
    RestoreSide(RightSide);
}

bool FileView::ValidatePath(const QString &text) const
{
    return IsUsableBoxText(text, FileShortName(text), Hint());
}

QString FileView::ShortName(const QString &path) const
{
    return FileShortName(path);
}

int FileView::SideIndicator(int side) const
{
    const ComparisonSession &session = Frame().Session();
    // Modified is tested first and wins: a side loaded from a read-only file shows 0 once it is
    // edited, and 1 again only when it no longer counts as modified.
    if (session.IsSideModified(side))
        return 0;
    const auto *job = dynamic_cast<const TextComparisonJob *>(session.Job());
    return job && job->ReadOnly(side) ? 1 : -1;
}

void FileView::Browse(int side)
{
    ChooseFileForBox(Box(side), BrowseTitles[side], StrFileFilter,
                     [this](const ChooserQuestion &question) {
                         return ThePrompts().ChooseOpenFile(this, question.title, question.start,
                                                            question.filters);
                     });
}

int FileView::BrowseCommandId() const
{
    return ID_BROWSE_FILE;
}

bool FileView::WriteSide(int side)
{
    const QString text = PathOf(side);
    if (!ValidatePath(text))
        return WriteSideAs(side);
    // A box edited to name another file must not silently replace that
    // file: the save becomes a save as, starting at the new name.
    const rare::String path = BoxTextPath(text);
    const FileFrame::SideFile &own = fileFrame_.OwnFile(side);
    // A merge side that was never saved has no own file, so it goes to the chooser even when its
    // box holds a usable name.
    if (own.path.IsEmpty() || path != own.path)
        return WriteSideAs(side);
    // The side's own lines go to its own file. The question is enabled because no chooser has
    // asked about overwriting.
    return fileFrame_.WriteSideFile(side, side, path, true);
}

bool FileView::WriteSideAs(int side)
{
    const bool chosen = ChooseFileForBox(
        Box(side), SaveTitles[side], StrFileFilter, [this](const ChooserQuestion &question) {
            return ThePrompts().ChooseSaveFile(this, question.title, question.start,
                                               question.filters);
        });
    // Cancelling leaves before anything is stored or written.
    if (!chosen)
        return false;
    // The box takes the new name before the write. If the write then fails, the side's own file is
    // still the old one, so the two differ and the next plain save opens the chooser again.
    UpdateTitle();
    CommitSide(side);
    StoreSide(side);
    // The chooser has asked before replacing an existing file.
    return fileFrame_.WriteSideFile(side, side, BoxTextPath(PathOf(side)), false);
}

bool FileView::Update(int id, CommandState &state)
{
    if (const std::optional<bool> enabled = SaveCommandEnabled(id, fileFrame_.Situation())) {
        state.enabled = *enabled;
        return true;
    }
    return ChildView::Update(id, state);
}

void FileView::Handle(int id)
{
    // The rule is evaluated again on each call, so a command that became disabled since the last
    // Update does nothing.
    const std::optional<bool> enabled = SaveCommandEnabled(id, fileFrame_.Situation());
    if (!enabled) {
        ChildView::Handle(id);
        return;
    }
    if (!*enabled)
        return;
    const ComparisonSession &session = fileFrame_.Session();
    switch (id) {
    case ID_FILE_SAVE:
        // The result can be dropped, because WriteSideFile has already shown the reason for a
        // failed write.
        WriteSide(session.CurrentSide());
        break;
    case ID_FILE_SAVE_AS:
        WriteSideAs(session.CurrentSide());
        break;
    case ID_SAVE_ALL:
        // Every modified side in turn; a failure does not stop the others.
        for (int side = 0; side < SideCount; ++side) {
            // Asked afresh for each side. A side without its own file opens the save chooser, so
            // one command can bring up several in a row; cancelling one moves on to the next side.
            if (session.IsSideModified(side))
                WriteSide(side);
        }
        break;
    default:
        break;
    }
}

} // namespace lmx
