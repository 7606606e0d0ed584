// The menus, the toolbar and the accelerator tables of the windows: text
// resources of the bundle (resources/menus.txt, toolbar.txt,
// accelerators.txt), so that a translation or a new command changes text,
// not code.
//
// The format, one entry per line, '#' starts a comment:
//
//     menu 101                  a menu bar, by resource id
//         popup 2400            a popup; its caption is string 2400
//             32771             a command, by id
//             -                 a separator
//         end
//     end
//     toolbar 100               buttons by command id, "-" a separator
//         32771
//     end
//     accelerators 104          key sequence (Qt's portable text), command id
//         Ctrl+Shift+N  32900
//     end
#pragma once

#include <QKeySequence>
#include <QString>

#include <vector>

namespace lmx {

// A popup (its caption's string id and items), a command, or a separator.
struct MenuItem
{
    int command = 0;    // a command id, or 0
    int popupTitle = 0; // the caption's string id of a popup, or 0
    std::vector<MenuItem> items;

    bool IsSeparator() const { return command == 0 && popupTitle == 0; }
};

struct MenuResource
{
    int id = 0;
    std::vector<MenuItem> popups;
};

struct ToolbarResource
{
    int id = 0;
    std::vector<int> buttons; // command ids; 0 is a separator
};

struct Accelerator
{
    QKeySequence keys;
    int command = 0;
};

struct AcceleratorTable
{
    int id = 0;
    std::vector<Accelerator> entries;
};

struct CommandResources
{
    std::vector<MenuResource> menus;
    std::vector<ToolbarResource> toolbars;
    std::vector<AcceleratorTable> accelerators;

    const MenuResource *Menu(int id) const;
    const ToolbarResource *Toolbar(int id) const;
    const AcceleratorTable *Accelerators(int id) const;
};

// Appends the blocks of `text` to `out`.  False, with the source name and
// the line in `error`, on a line that does not parse, a command id that is
// not a command, a key sequence Qt cannot read, or a block without "end".
bool ParseCommandResources(const QString &text, const QString &sourceName, CommandResources &out,
                           QString &error);

// The three resources of the registered bundle.
bool LoadCommandResources(CommandResources &out, QString &error);

} // namespace lmx
