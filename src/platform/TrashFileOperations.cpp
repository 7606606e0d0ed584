#include "src/platform/TrashFileOperations.h"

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
    return LocalFileOperations::Recycle(path, titleId);
}

} // namespace lmx
