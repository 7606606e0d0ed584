// The small icons of folder entries, the icons the desktop's file browser
// shows: one list of 16 x 16 icons and a cache from what a folder row asks
// for (a file type key or a stock icon number, IconKey) to an index in it.
//
// Each type key is asked of the icon source once per run; every later row of
// that type costs one hash lookup.  A lookup that finds no icon of the type's
// own is cached too (index -1), and such a file is drawn with the stock
// document icon.  Keys are compared exactly: ".txt" and ".TXT" are two
// entries.  The comparison workers only record the keys; the cache lives on
// the user-interface thread and is used there only (QIcon is not for other
// threads), so it needs no lock.
#pragma once

#include "rare/String.h"
#include "src/engine/folder/IconKey.h"

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>

#include <memory>
#include <vector>

namespace lmx {

// Where the icons come from; the tests give a counting stand-in.
class IconSource
{
public:
    virtual ~IconSource() = default;
    // The icon of the type of the file at `path`, judged by its name alone;
    // a null icon when the type has none of its own (the desktop would show
    // its generic document icon).
    virtual QIcon TypeIcon(const QString &path) = 0;
    // Stock icon `number` (StockDocumentIcon, StockFolderIcon); null when
    // there is none.
    virtual QIcon StockIcon(int number) = 0;
};

// The desktop's icons: the type by the name's extension (QMimeDatabase),
// its icon and then its generic icon from the icon theme.  The stock icons
// are the theme's folder and document icons, else QFileIconProvider's, else
// the style's (the offscreen platform has no theme).
class DesktopIconSource : public IconSource
{
public:
    QIcon TypeIcon(const QString &path) override;
    QIcon StockIcon(int number) override;

private:
    QMimeDatabase types_;
};

class IconCache
{
public:
    // The side of every icon in the list.
    static constexpr int IconSize = 16;

    explicit IconCache(std::unique_ptr<IconSource> source = std::make_unique<DesktopIconSource>());

    // The index of the icon a row with `key` shows: its stock icon, or its
    // type's icon, or the stock document icon when the type has none; -1
    // when even the stock icon is missing.
    int IndexFor(const IconKey &key);
    // The type icon of the file at `path` with type key `typeKey`; -1 when
    // the type has no icon of its own (then cached as such).
    int FileIcon(const rare::String &typeKey, const rare::String &path);
    // Stock icon `number`; -1 when there is none.
    int StockIcon(int number);

    // The icon at `index`; a null icon for -1.
    const QIcon &IconAt(int index) const;
    // How many icons the list holds.
    int Count() const { return static_cast<int>(icons_.size()); }

private:
    // Appends `icon` unless it is null; answers its index or -1.
    int Add(const QIcon &icon);
    static void CheckThread();

    std::unique_ptr<IconSource> source_;
    std::vector<QIcon> icons_;
    QHash<QString, int> types_;              // type key -> index or -1
    std::vector<std::pair<int, int>> stock_; // stock number -> index or -1
    const QIcon none_;
};

} // namespace lmx
