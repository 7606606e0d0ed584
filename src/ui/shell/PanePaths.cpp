/*
 * Cuts short names out of paths by text alone, without looking at the disk, and uses such a name
 * to judge a box's text.
 */
#include "src/ui/shell/PanePaths.h"

namespace lmx {

namespace {

const QChar Separator = QLatin1Char('/');

QString AfterLastSeparator(const QString &text)
{
    const qsizetype last = text.lastIndexOf(Separator);
    return last < 0 ? text : text.mid(last + 1);
}

} // namespace

QString FileShortName(const QString &path)
{
    return AfterLastSeparator(path);
}

QString FolderShortName(const QString &path)
{
    QString folder = path;
    // The length test keeps a lone "/" whole. "/a/b/" gives "b", while "/a//" loses one separator
    // and gives an empty name.
    if (folder.size() > 1 && folder.endsWith(Separator))
        folder.chop(1);
    if (folder == QString(Separator))
        return folder;
    return AfterLastSeparator(folder);
}

bool IsUsableBoxText(const QString &text, const QString &shortName, const QString &hint)
{
    return !text.isEmpty() && !shortName.isEmpty() && text != hint;
}

} // namespace lmx
