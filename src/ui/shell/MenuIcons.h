// The icons of the commands and of the window kinds, from the bundle.
//
// Command icons come from two strips of 16 x 15 images with magenta
// (255, 0, 255) as the transparent colour; image i of a strip belongs to the
// i-th command of that strip's table.  They show beside the menu items and
// on the toolbar buttons; a command without an image keeps an empty icon
// column.  A missing strip leaves its commands without icons.
#pragma once

#include <QIcon>

#include <map>

namespace lmx {

class MenuIcons
{
public:
    // Cuts the strips of the registered bundle.  User-interface thread.
    void Load();
    // The command's icon; a null icon when it has none.
    QIcon IconFor(int command) const;

private:
    void AddStrip(const QString &path, const int *commands, int count);

    std::map<int, QIcon> icons_;
};

// The icon of a window kind by its resource id: 100 the main window (the
// application icon), 101 a file comparison, 103 a folder comparison.
QIcon WindowIcon(int resourceId);
// The application icon in every size the bundle has: the windows', the
// About box's, the one the desktop's menu shows.
QIcon ApplicationIcon();

} // namespace lmx
