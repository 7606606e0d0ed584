#include "src/ui/text/FileFrame.h"

#include "gui/BoxChoosers.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/text/TextComparisonJob.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/Prompts.h"
#include "src/ui/text/FileView.h"

namespace lmx {

FileFrame::FileFrame(QWidget *parent)
    : ChildFrame(Kind::File, parent)
{
    InstallPane(new FileView(*this));
}

FileView &FileFrame::FilePane() const
{
    return static_cast<FileView &>(*Pane());
}

bool FileFrame::IsSideWritable(int side) const
{
    const auto *job = dynamic_cast<const TextComparisonJob *>(Session().Job());
    if (!job)
        return false;
    return LiveSettings().AllowReadOnly() || !job->ReadOnly(side);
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
    ThePrompts().Inform(this, ToQString(rare::LoadResString(StrFilesIdentical)),
                        Prompts::Icon::Information);
}

} // namespace lmx
