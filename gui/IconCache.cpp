/*
 * Turns a row's key into an index in a growing list of icons, asking the source just once for each
 * key it stores. IndexFor sends stock keys to StockIcon and others to FileIcon, with the stock
 * document icon as the fallback; both remember what Add answers, -1 included. Icons are appended
 * and never removed, so an index stays valid as long as the cache lives.
 */
#include "gui/IconCache.h"

#include "src/platform/QtString.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QMimeType>
#include <QStyle>
#include <QThread>

namespace lmx {

namespace {

QIcon ThemeIcon(const QString &name)
{
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

QIcon StyleIcon(QStyle::StandardPixmap pixmap)
{
    QStyle *style = QApplication::style();
    return style ? style->standardIcon(pixmap) : QIcon();
}

} // namespace

QIcon DesktopIconSource::TypeIcon(const QString &path)
{
    const QMimeType type = types_.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // The default type means that the name told nothing, so it counts as a type without an icon.
    if (!type.isValid() || type.isDefault())
        return {};
    QIcon icon = ThemeIcon(type.iconName());
    if (icon.isNull())
        icon = ThemeIcon(type.genericIconName());
    return icon;
}

QIcon DesktopIconSource::StockIcon(int number)
{
    const bool folder = number == StockFolderIcon;
    if (!folder && number != StockDocumentIcon)
        return {};
    QIcon icon = ThemeIcon(folder ? QStringLiteral("folder") : QStringLiteral("text-x-generic"));
    if (icon.isNull()) {
        icon = QFileIconProvider().icon(folder ? QAbstractFileIconProvider::Folder
                                               : QAbstractFileIconProvider::File);
    }
    if (icon.isNull())
        icon = StyleIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    return icon;
}

IconCache::IconCache(std::unique_ptr<IconSource> source)
    : source_(std::move(source))
{}

int IconCache::IndexFor(const IconKey &key)
{
    // A stock number from 0 up wins over the type key; a negative one leaves the choice to the
    // type.
    if (key.stock >= 0)
        return StockIcon(key.stock);
    const int index = FileIcon(key.typeKey, key.path);
    return index >= 0 ? index : StockIcon(StockDocumentIcon);
}

int IconCache::FileIcon(const rare::String &typeKey, const rare::String &path)
{
    CheckThread();
    const QString key = ToQString(typeKey);
    // An empty key is answered before the lookup, so the source is not asked and nothing is
    // stored.
    if (key.isEmpty())
        return -1;
    const auto found = types_.constFind(key);
    if (found != types_.constEnd())
        return found.value();
    const int index = Add(source_->TypeIcon(ToQString(path)));
    types_.insert(key, index);
    return index;
}

int IconCache::StockIcon(int number)
{
    CheckThread();
    for (const auto &[stock, index] : stock_) {
        if (stock == number)
            return index;
    }
    const int index = Add(source_->StockIcon(number));
    stock_.emplace_back(number, index);
    return index;
}

// The reference holds only until the next Add, which may move the vector's icons; keep the index
// instead.
const QIcon &IconCache::IconAt(int index) const
{
    return index >= 0 && index < Count() ? icons_[static_cast<std::size_t>(index)] : none_;
}

int IconCache::Add(const QIcon &icon)
{
    if (icon.isNull())
        return -1;
    icons_.push_back(icon);
    return Count() - 1;
}

void IconCache::CheckThread()
{
    Q_ASSERT_X(!QCoreApplication::instance() ||
                   QThread::currentThread() == QCoreApplication::instance()->thread(),
               "IconCache", "used outside the user-interface thread");
}

} // namespace lmx
