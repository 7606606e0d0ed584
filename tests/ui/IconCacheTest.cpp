// The icon cache: one entry per type key, each key asked of the source once,
// failed lookups cached and shown as the document icon, stock icons once;
// and the desktop source's fallbacks where there is no icon theme.
#include "gui/IconCache.h"

#include <QPixmap>
#include <QTest>

using namespace lmx;

namespace {

// Runs the icon cache against a source that records each question it is asked, so the tests can
// compare both the indexes returned and the number and order of lookups behind them. A folder flag
// and a path first become a key through IconKeyFor, the cache turns the key into an index, and
// IconAt turns the index back into an icon. The last test uses the desktop source instead and
// checks which of its answers are null.
QIcon Solid(QColor colour)
{
    QPixmap pixmap(IconCache::IconSize, IconCache::IconSize);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Answers a plain icon for every type but ".none", counting every question.
class CountingSource : public IconSource
{
public:
    QIcon TypeIcon(const QString &path) override
    {
        typeLookups.append(path);
        return path.endsWith(QLatin1String(".none")) ? QIcon() : Solid(Qt::blue);
    }
    QIcon StockIcon(int number) override
    {
        stockLookups.append(number);
        return number == StockFolderIcon ? Solid(Qt::yellow) : Solid(Qt::white);
    }

    QStringList typeLookups;
    QList<int> stockLookups;
};

struct Fixture
{
    // The cache takes ownership of the pointer that source keeps for inspection. source must stay
    // declared before cache: members are initialised in declaration order, and the cache's
    // initialiser reads it.
    Fixture()
        : source(new CountingSource)
        , cache(std::unique_ptr<IconSource>(source))
    {}
    int Index(bool isFolder, const char16_t *path)
    {
        return cache.IndexFor(IconKeyFor(isFolder, rare::String(path)));
    }

    CountingSource *source; // owned by the cache
    IconCache cache;
};

} // namespace

class IconCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void oneEntryPerExactKey()
    {
        Fixture f;
        const int lower = f.Index(false, u"/l/a.txt");
        const int upper = f.Index(false, u"/l/B.TXT");
        QVERIFY(lower >= 0);
        QVERIFY(upper >= 0);
        QVERIFY2(lower != upper, "'.txt' and '.TXT' are two keys, each with its own icon");
        QCOMPARE(f.Index(false, u"/r/c.txt"), lower);
        QCOMPARE(f.Index(false, u"/r/d.TXT"), upper);
        // Only the first path of each key reached the source; c.txt and d.TXT were answered from
        // the entries made for a.txt and B.TXT.
        QCOMPARE(f.source->typeLookups, QStringList({"/l/a.txt", "/l/B.TXT"}));
        QCOMPARE(f.cache.Count(), 2);
    }

    void lookupsBoundedByDistinctKeys()
    {
        Fixture f;
        const char16_t *const types[] = {u".c", u".h", u".txt"};
        // The 3000 paths all differ, 1000 for each extension, so a cache keyed by whole path would
        // ask 3000 times instead of 3.
        for (int i = 0; i < 3000; ++i) {
            rare::String path(u"/folder/file");
            path.Append(rare::String(std::to_string(i).c_str(), rare::CodePage::Utf8));
            path.Append(types[i % 3]);
            QVERIFY(f.cache.IndexFor(IconKeyFor(false, path)) >= 0);
        }
        QCOMPARE(f.source->typeLookups.size(), 3);
        QVERIFY(f.source->stockLookups.isEmpty());
    }

    void failedLookupIsCachedAndShownAsDocument()
    {
        Fixture f;
        // FileIcon reports a failed lookup as -1, while IndexFor, used through Index below,
        // answers the same key with the document icon's index.
        QCOMPARE(f.cache.FileIcon(u".none", u"/l/x.none"), -1);
        const int document = f.cache.StockIcon(StockDocumentIcon);
        QVERIFY(document >= 0);
        QCOMPARE(f.Index(false, u"/l/y.none"), document);
        QCOMPARE(f.Index(false, u"/l/z.none"), document);
        QCOMPARE(f.source->typeLookups, QStringList({"/l/x.none"}));
        // The direct StockIcon call above already stored the document icon, so the two fallbacks
        // ask for nothing more.
        QCOMPARE(f.source->stockLookups, QList<int>({StockDocumentIcon}));
        QVERIFY(f.cache.IconAt(-1).isNull());
    }

    void foldersAndFilesWithoutKey()
    {
        Fixture f;
        // If a folder were keyed like a file, the dot in its name would put this path into
        // typeLookups.
        const int folder = f.Index(true, u"/l/sub.d");
        const int noDot = f.Index(false, u"/l/Makefile");
        const int endsInDot = f.Index(false, u"/l/name.");
        // The only dot stands before the last slash, so it belongs to the folder's name and gives
        // the file no extension.
        const int dotInFolder = f.Index(false, u"/l.d/README");
        QVERIFY(folder >= 0);
        QVERIFY(noDot >= 0);
        QVERIFY(folder != noDot);
        QCOMPARE(endsInDot, noDot);
        QCOMPARE(dotInFolder, noDot);
        QCOMPARE(f.Index(true, u"/r/other"), folder);
        QVERIFY2(f.source->typeLookups.isEmpty(), "no type key, no type lookup");
        QCOMPARE(f.source->stockLookups, QList<int>({StockFolderIcon, StockDocumentIcon}));
        // Yellow is the counting source's answer for StockFolderIcon alone, so this ties the index
        // to the right icon, not merely to a distinct number.
        QCOMPARE(f.cache.IconAt(folder).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::yellow));
    }

    void missingStockIconIsCached()
    {
        Fixture f;
        QCOMPARE(f.cache.StockIcon(42), f.cache.StockIcon(42));
        QCOMPARE(f.source->stockLookups.size(), 1);
    }

    // Without an icon theme (the offscreen platform), the stock icons come
    // from the fallbacks; an unknown type has no icon of its own.
    void desktopSourceFallbacks()
    {
        DesktopIconSource source;
        QVERIFY(!source.StockIcon(StockFolderIcon).isNull());
        QVERIFY(!source.StockIcon(StockDocumentIcon).isNull());
        QVERIFY(source.StockIcon(7).isNull());
        QVERIFY(source.TypeIcon(QStringLiteral("/x/file.zz-no-such-type")).isNull());
        IconCache cache;
        const int folder = cache.IndexFor(IconKeyFor(true, {}));
        QVERIFY(folder >= 0);
        QVERIFY(!cache.IconAt(folder).pixmap(IconCache::IconSize).isNull());
        // The source has just given a null icon for this type, yet the cache still returns a
        // usable index.
        QVERIFY(cache.IndexFor(IconKeyFor(false, u"/x/file.zz-no-such-type")) >= 0);
    }
};

QTEST_MAIN(IconCacheTest)
#include "IconCacheTest.moc"
