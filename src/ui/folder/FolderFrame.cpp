#include "src/ui/folder/FolderFrame.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"

namespace lmx {

FolderFrame::FolderFrame(QWidget *parent)
    : ChildFrame(Kind::Folder, parent)
{
    UpdateTitleFromPaths();
}

QString FolderFrame::HintText() const
{
    return ToQString(rare::LoadResString(StrFolderHint));
}

} // namespace lmx
