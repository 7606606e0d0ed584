#include "src/platform/TrashFileOperations.h"

#include <QByteArray>
#include <QFile>

namespace lmx {

bool TrashFileOperations::Recycle(const std::string &path, int titleId)
{
    if (!EntryExists(path))
        return true;
    // The path is the system's bytes; decodeName keeps them as they are.
    if (QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(path))))
        return true;
    return LocalFileOperations::Recycle(path, titleId);
}

} // namespace lmx
