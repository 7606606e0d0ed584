/*
 * Turns stat results into stamps that are compared field by field. A failed stat gives the default
 * stamp, whose size of -1 no known stamp has, so a file that has vanished counts as changed.
 */
#include "rare/FileStamp.h"

#include <ostream>
#include <sys/stat.h>

namespace rare {

std::ostream &operator<<(std::ostream &os, const FileStamp &stamp)
{
    return os << "{device " << stamp.device << ", inode " << stamp.inode << ", size " << stamp.size
              << ", modified " << stamp.modifiedNs << " ns}";
}

FileStamp StampOf(const struct stat &status)
{
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::int64_t>(status.st_size);
    // Widened to 64 bits before the multiplication; 2 s and 5 ns give 2000000005.
    stamp.modifiedNs =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return stamp;
}

FileStamp StampOfDescriptor(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 ? StampOf(status) : FileStamp();
}

FileStamp StampOfPath(const String &path)
{
    struct stat status;
    return ::stat(path.ToUtf8().c_str(), &status) == 0 ? StampOf(status) : FileStamp();
}

bool FileChangedSince(const String &path, const FileStamp &stamp)
{
    return stamp.IsKnown() && StampOfPath(path) != stamp;
}

} // namespace rare
