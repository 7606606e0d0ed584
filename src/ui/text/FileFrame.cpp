#include "src/ui/text/FileFrame.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"

namespace lmx {

FileFrame::FileFrame(QWidget *parent)
    : ChildFrame(Kind::File, parent)
{
    UpdateTitleFromPaths();
}

QString FileFrame::HintText() const
{
    return ToQString(rare::LoadResString(StrFileHint));
}

} // namespace lmx
