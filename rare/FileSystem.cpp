#include "rare/FileSystem.h"

namespace rare {

// Placeholder bodies: the implementation follows.
String StripSeparators(const String &path)
{
    return path;
}
String JoinPath(const String &folder, const String &name)
{
    return folder + u"/" + name;
}
String ParentFolder(const String &)
{
    return {};
}
String LastComponent(const String &path)
{
    return path;
}
String FullPath(const String &path)
{
    return path;
}
String CurrentFolder()
{
    return {};
}
String StartFolder()
{
    return {};
}
void CaptureStartFolder() {}
String FileUrl(const String &path)
{
    return String(u"file://") + path;
}
bool PathExists(const String &)
{
    return false;
}
bool FileExists(const String &)
{
    return false;
}
bool FolderExists(const String &)
{
    return false;
}
bool IsSymbolicLink(const String &)
{
    return false;
}
bool IsReadOnly(const String &)
{
    return true;
}
bool SetReadOnly(const String &, bool)
{
    return false;
}
bool IsHiddenName(const String &)
{
    return false;
}
std::int64_t FileSize(const String &)
{
    return -1;
}
bool GetFileInfo(const String &, FileInfo &, bool)
{
    return false;
}
std::int64_t ModificationTime(const String &)
{
    return -1;
}
bool SetModificationTime(const String &, std::int64_t, long)
{
    return false;
}
bool MakeFolders(const String &)
{
    return false;
}
bool DeleteFile(const String &)
{
    return false;
}
bool DeleteTree(const String &)
{
    return false;
}
bool RemovePath(const String &)
{
    return false;
}
String SpecialFolder(SpecialFolderKind, bool)
{
    return {};
}
String TempFolder()
{
    return String(u"/tmp");
}
void SetInstallDirProvider(InstallDirProvider) {}
String InstallFile(const String &)
{
    return {};
}
String ExecutableFolder()
{
    return {};
}
String ResolveShortcut(const String &path)
{
    return path;
}
String ErrorText(int)
{
    return {};
}
String ErrorReport()
{
    return {};
}

} // namespace rare
