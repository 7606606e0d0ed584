#include "rare/TempFile.h"

#include <utility>

namespace rare {

// Placeholder bodies: the implementation follows.
void SeedTempNames(unsigned) {}
String CreateUniqueFile(const String &, const String &, UniqueFd *)
{
    return {};
}
String CreateUniqueFolder(const String &, const String &)
{
    return {};
}
String CreateTempFile(const String &, UniqueFd *)
{
    return {};
}
String CreateTempFolder(const String &)
{
    return {};
}

TempFile::TempFile(String path, UniqueFd fd)
    : path_(std::move(path))
    , fd_(std::move(fd))
{}
TempFile::TempFile(TempFile &&other) noexcept
    : path_(std::exchange(other.path_, String()))
    , fd_(std::move(other.fd_))
{}
TempFile &TempFile::operator=(TempFile &&other) noexcept
{
    if (this != &other) {
        Remove();
        path_ = std::exchange(other.path_, String());
        fd_ = std::move(other.fd_);
    }
    return *this;
}
TempFile::~TempFile()
{
    Remove();
}
TempFile TempFile::Create(const String &)
{
    return {};
}
TempFile TempFile::CreateIn(const String &, const String &)
{
    return {};
}
bool TempFile::Remove()
{
    fd_.Reset();
    path_.Clear();
    return true;
}
String TempFile::Release()
{
    fd_.Reset();
    return std::exchange(path_, String());
}

} // namespace rare
