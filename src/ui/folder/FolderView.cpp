/*
 * Sets up the three folder boxes with the list below them and answers the base view's questions
 * about folder paths. The constructor runs the same steps for sides 0 to 2, taking names and
 * string ids from parallel tables, then installs the list and restores two of the sides. Paths are
 * checked and shortened by the same helper, so both agree on what a folder's name is.
 */
#include "src/ui/folder/FolderView.h"

#include "gui/BoxChoosers.h"
#include "gui/HistoryComboBox.h"
#include "gui/HoverButton.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/folder/FolderListView.h"
#include "src/ui/shell/ChildFrame.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/PanePaths.h"
#include "src/ui/shell/Prompts.h"

namespace lmx {

namespace {

// This table and the two below are indexed by side and must keep the order left, merge, right.
constexpr std::array<const char16_t *, 3> BoxNames{u"LeftFolder", u"MergeFolder", u"RightFolder"};
constexpr std::array<int, 3> BrowseTips{StrBrowseLeftFolderTip, StrBrowseMergeFolderTip,
                                        StrBrowseRightFolderTip};
constexpr std::array<int, 3> BrowseTitles{StrChooseLeftFolderTitle, StrChooseMergeFolderTitle,
                                          StrChooseRightFolderTitle};

} // namespace

FolderView::FolderView(ChildFrame &frame)
    : ChildView(frame)
{
    SetHint(ToQString(rare::LoadResString(StrFolderHint)));
    for (int side = 0; side < 3; ++side) {
        BrowseButton(side).setToolTip(ToQString(rare::LoadResString(BrowseTips[side])));
        HistoryComboBox &box = Box(side);
        box.SetDropMode(HistoryComboBox::AcceptsFolders);
        box.BindHistory(&LiveSettings().FolderHistory(side));
        box.SetName(BoxNames[side]);
    }
    SetView(new FolderListView(frame.Session(), frame));
    // The merge box is not restored here; it gets just the setup from the loop.
    RestoreSide(LeftSide);
    RestoreSide(RightSide);
}

bool FolderView::ValidatePath(const QString &text) const
{
    return IsUsableBoxText(text, FolderShortName(text), Hint());
}

QString FolderView::ShortName(const QString &path) const
{
    return FolderShortName(path);
}

int FolderView::SideIndicator(int side) const
{
    return Frame().Session().IsSideModified(side) ? 0 : -1;
}

void FolderView::Browse(int side)
{
    // The helper calls this back with the title and the start folder, and the prompt opens with
    // this view as its parent.
    ChooseFolderForBox(Box(side), BrowseTitles[side], [this](const ChooserQuestion &question) {
        return ThePrompts().ChooseFolder(this, question.title, question.start);
    });
}

int FolderView::BrowseCommandId() const
{
    return ID_BROWSE_FOLDER;
}

} // namespace lmx
