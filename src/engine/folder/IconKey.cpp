/*
 * Chooses how a row's icon will be looked up: by a stock number, by the extension, or by the whole
 * path when the file type carries its own icons.
 */
#include "src/engine/folder/IconKey.h"

namespace lmx {

namespace {

bool HasOwnIcons(const rare::String &extension)
{
    static const char16_t *const own[] = {u".EXE", u".DLL", u".OCX", u".ICO"};
    rare::String upper = extension;
    upper.MakeUpper();
    for (const char16_t *candidate : own) {
        if (upper.Equals(candidate))
            return true;
    }
    return false;
}

} // namespace

rare::String FileTypeKey(const rare::String &path)
{
    const int dot = path.ReverseFind(u'.');
    // A "/" after the last dot means the dot sits in a folder name: "/a.d/readme" gives no key,
    // while "/a.d/x.txt" gives ".txt".
    if (dot < 0 || dot + 1 == path.Length() || path.Find(u'/', dot) >= 0)
        return {};
    const rare::String extension = path.Mid(dot);
    return HasOwnIcons(extension) ? path : extension;
}

IconKey IconKeyFor(bool isFolder, const rare::String &path)
{
    IconKey key;
    if (isFolder) {
        key.stock = StockFolderIcon;
        return key;
    }
    key.typeKey = FileTypeKey(path);
    if (key.typeKey.IsEmpty())
        key.stock = StockDocumentIcon;
    else
        key.path = path;
    return key;
}

} // namespace lmx
