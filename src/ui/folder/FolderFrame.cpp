#include "src/ui/folder/FolderFrame.h"

#include "gui/BoxChoosers.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/folder/FolderComparisonJob.h"
#include "src/engine/folder/FolderSettings.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/folder/FolderView.h"
#include "src/ui/shell/Prompts.h"

namespace lmx {

FolderFrame::FolderFrame(QWidget *parent)
    : ChildFrame(Kind::Folder, parent)
{
    InstallPane(new FolderView(*this));
}

std::unique_ptr<ComparisonJob> FolderFrame::MakeComparison()
{
    const AppSettings &settings = LiveSettings();
    return std::make_unique<FolderComparisonJob>(
        BoxTextPath(Pane()->PathOf(LeftSide)), BoxTextPath(Pane()->PathOf(RightSide)),
        ComparisonSettingsFrom(settings), FolderSettingsFrom(settings));
}

void FolderFrame::ShowIdenticalMessage()
{
    ThePrompts().Inform(this, ToQString(rare::LoadResString(StrFoldersIdentical)),
                        Prompts::Icon::Information);
}

} // namespace lmx
