// What the windows need to find the icon of a folder row.  The engine never
// draws or loads icons: workers record the key, and the windows resolve it
// through their icon cache on their own thread.
#pragma once

#include "rare/String.h"

namespace lmx {

// Numbers of the stock icon set.
constexpr int StockDocumentIcon = 0;
constexpr int StockFolderIcon = 3;

// A row's icon index before the windows resolved its key.
constexpr int IconUnresolved = -2;

struct IconKey
{
    // A stock icon number, or -1 when the file's own type decides.
    int stock = -1;
    // With stock -1: the type key of the icon cache (the extension with its
    // dot, or the whole path for files that carry their own icons) and the
    // file's full path, which the lookup may examine.
    rare::String typeKey;
    rare::String path;
};

// The cache key of a file's icon: the text from the last "." of the path to
// its end; the whole path when that extension is ".exe", ".dll", ".ocx" or
// ".ico" (any case); empty when there is no "." or it ends the path.  A "."
// in a folder name does not count.
rare::String FileTypeKey(const rare::String &path);

// The stock folder icon for a folder; for a file its type key, or the stock
// document icon when it has none.
IconKey IconKeyFor(bool isFolder, const rare::String &path);

} // namespace lmx
