#include "src/platform/TrashFileOperations.h"

#include "rare/Report.h"

#include <QByteArray>
#include <QFile>

namespace lmx {

bool TrashFileOperations::Recycle(const std::string &path, int titleId)
{
    if (!EntryExists(path))
        return true;
    // The path is the system's bytes.  Bytes that are not valid UTF-8 do not
    // survive decodeName (they read as U+FFFD, which may name another
    // entry), and such a path cannot go to the trash through Qt.
    const QByteArray bytes = QByteArray::fromStdString(path);
    const QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) == bytes && QFile::moveToTrash(name))
        return true;
    // Never silently for good: the user may have counted on the trash.
    if (!askPermanent_ || !askPermanent_(path)) {
        LMX_WARNING("'%s' cannot go to the trash and was not deleted", path.c_str());
        return false;
    }
    return Remove(path, titleId);
}

} // namespace lmx
