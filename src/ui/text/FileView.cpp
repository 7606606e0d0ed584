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
#include "src/ui/text/TextDiffView.h"

namespace lmx {

namespace {

constexpr std::array<const char16_t *, 3> BoxNames{u"LeftFile", u"MergeFile", u"RightFile"};
constexpr std::array<int, 3> BrowseTips{StrBrowseLeftFileTip, StrBrowseMergeFileTip,
                                        StrBrowseRightFileTip};
constexpr std::array<int, 3> BrowseTitles{StrOpenLeftFileTitle, StrOpenMergeFileTitle,
                                          StrOpenRightFileTitle};

} // namespace

FileView::FileView(ChildFrame &frame)
    : ChildView(frame)
{
    SetHint(ToQString(rare::LoadResString(StrFileHint)));
    const QPixmap readOnly(QStringLiteral(":/images/image-168.png"));
    for (int side = 0; side < 3; ++side) {
        BrowseButton(side).setToolTip(ToQString(rare::LoadResString(BrowseTips[side])));
        Indicator(side).SetImage(1, readOnly);
        Indicator(side).Show(-1);
        HistoryComboBox &box = Box(side);
        box.SetDropMode(HistoryComboBox::AcceptsFiles);
        box.BindHistory(&LiveSettings().FileHistory(side));
        box.SetName(BoxNames[side]);
    }
    SetView(new TextDiffView(frame));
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

} // namespace lmx
