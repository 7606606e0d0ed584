/*
 * Cuts two image strips into a map from command number to icon, and builds the window icons
 * straight from bundle paths. Load has to run before IconFor can find anything; a lookup that
 * fails gives a null icon, so callers need no check of their own.
 */
#include "src/ui/shell/MenuIcons.h"

#include <QImage>
#include <QPixmap>

#include <iterator>

namespace lmx {

namespace {

constexpr int ImageWidth = 16;
constexpr int ImageHeight = 15;

// Strip 152: the comparison commands.
constexpr int Strip152[] = {32771, 32900, 32902, 32924, 32903, 32901, 57603, 57604, 32772,
                            32795, 57643, 57644, 32798, 32799, 32910, 32911, 32913, 32914,
                            32916, 32917, 32912, 32915, 32796, 32797, 57650, 57651, 57652,
                            32918, 32919, 57607, 57609, 32923, 32925, 32926, 32927, 32928};
// Strip 151: help and the program.
constexpr int Strip151[] = {32810, 32811, 32816, 32820, 32821, 32822, 57664};

} // namespace

void MenuIcons::Load()
{
    // Loading again starts afresh, so no icon of an earlier load survives.
    icons_.clear();
    AddStrip(QStringLiteral(":/images/strip152.png"), Strip152, std::size(Strip152));
    AddStrip(QStringLiteral(":/images/strip151.png"), Strip151, std::size(Strip151));
}

void MenuIcons::AddStrip(const QString &path, const int *commands, int count)
{
    QImage strip(path);
    if (strip.isNull())
        return;
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    // The shorter of table and strip decides: a strip 100 pixels wide holds 6 whole images, so the
    // seventh command of a table gets no icon.
    const int images = std::min(count, strip.width() / ImageWidth);
    for (int i = 0; i < images; ++i) {
        // One transparent row below the image makes it square, as icons are.
        QImage image(ImageWidth, ImageWidth, QImage::Format_ARGB32);
        // A new QImage has undefined contents, and the loop below skips magenta pixels and the
        // last row.
        image.fill(Qt::transparent);
        for (int y = 0; y < ImageHeight && y < strip.height(); ++y) {
            for (int x = 0; x < ImageWidth; ++x) {
                const QRgb pixel = strip.pixel(i * ImageWidth + x, y);
                // The comparison ignores alpha; a pixel that is kept becomes fully opaque.
                if ((pixel & 0xFFFFFF) != (magenta & 0xFFFFFF))
                    image.setPixel(x, y, pixel | 0xFF000000);
            }
        }
        icons_[commands[i]] = QIcon(QPixmap::fromImage(image));
    }
}

QIcon MenuIcons::IconFor(int command) const
{
    const auto found = icons_.find(command);
    return found != icons_.end() ? found->second : QIcon();
}

QIcon WindowIcon(int resourceId)
{
    if (resourceId == 100)
        return ApplicationIcon();
    return QIcon(QStringLiteral(":/images/window-%1.png").arg(resourceId));
}

QIcon ApplicationIcon()
{
    QIcon icon;
    // One icon holds all the sizes, and Qt picks the fitting one when it paints.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/images/lorrimax-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace lmx
