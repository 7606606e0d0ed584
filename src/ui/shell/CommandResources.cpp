/*
 * Reads the text resources for menus, toolbars and accelerators into plain structures and finds
 * them again by resource id. A reader hands out the words of one meaningful line at a time; the
 * top-level loop recognises a block's header and passes the same reader to the parser of that
 * kind, which consumes lines through the matching "end". The first failure stores its message in
 * the reader and travels up as false through every caller, so parsing stops there. Blocks read
 * before the failure stay in the output.
 */
#include "src/ui/shell/CommandResources.h"

#include "src/ui/shell/CommandId.h"

#include <QFile>
#include <QStringList>

namespace lmx {

namespace {

// The first entry with the id wins, so a later block with the same id is not found this way. The
// pointer leads into the vector and is no longer good once more blocks are appended.
template<typename T>
const T *FindById(const std::vector<T> &list, int id)
{
    for (const T &entry : list) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// Reads the resource line by line; each Parse... consumes the lines of one
// block up to its "end".
class Reader
{
public:
    Reader(const QString &text, const QString &sourceName)
        : lines_(text.split(QLatin1Char('\n')))
        , sourceName_(sourceName)
    {}

    // The words of the next line that holds any (comments and blank lines
    // skipped); false at the end of the text.
    bool Next(QStringList &words)
    {
        while (index_ < lines_.size()) {
            QString line = lines_[index_++];
            // The cut is made at the first '#' wherever it stands, so no word of a resource, not
            // even a key, can contain that character.
            const int hash = line.indexOf(QLatin1Char('#'));
            if (hash >= 0)
                line.truncate(hash);
            // simplified() turns tabs and a carriage return left over from a Windows line end into
            // plain spaces, so indentation and line ends do not matter.
            words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!words.isEmpty())
                return true;
        }
        return false;
    }

    // The line last read.
    int Line() const { return index_; }

    bool Fail(const QString &what) { return FailAt(index_, what); }
    bool FailAt(int line, const QString &what)
    {
        error = QStringLiteral("%1 line %2: %3").arg(sourceName_).arg(line).arg(what);
        return false;
    }

    // Empty until the first failure; ParseItems relies on that to see whether a message is already
    // there.
    QString error;

private:
    QStringList lines_;
    QString sourceName_;
    int index_ = 0;
};

// Zero is refused as well as negative numbers and non-numbers, since 0 in a MenuItem means "no
// command" or "no popup".
bool ReadNumber(const QString &word, int &out)
{
    bool ok = false;
    out = word.toInt(&ok);
    return ok && out > 0;
}

bool ReadCommand(Reader &reader, const QString &word, int &out)
{
    if (!ReadNumber(word, out))
        return reader.Fail(QStringLiteral("'%1' is not a number").arg(word));
    if (!IsCommandId(out))
        return reader.Fail(QStringLiteral("%1 is not a command id").arg(out));
    return true;
}

const QString NoEnd = QStringLiteral("the block that starts here has no \"end\"");

// Calls itself for a popup inside a popup, each call taking the lines up to its own "end".
// popupsOnly is true just for the top level of a menu.
bool ParseItems(Reader &reader, std::vector<MenuItem> &items, bool popupsOnly)
{
    const int start = reader.Line();
    QStringList words;
    while (reader.Next(words)) {
        const QString &first = words[0];
        if (first == QLatin1String("end") && words.size() == 1)
            return true;
        MenuItem item;
        if (first == QLatin1String("popup") && words.size() == 2) {
            if (!ReadNumber(words[1], item.popupTitle))
                return reader.Fail(QStringLiteral("a popup needs a string id"));
            if (!ParseItems(reader, item.items, false))
                return false;
        } else if (popupsOnly) {
            return reader.Fail(QStringLiteral("a menu bar holds popups only"));
        } else if (first == QLatin1String("-") && words.size() == 1) {
            // a separator
        } else if (words.size() != 1 || !ReadCommand(reader, first, item.command)) {
            // ReadCommand has already given the exact reason when it was the one to fail; the
            // general message is for a line with too many words, where it was not called.
            return reader.error.isEmpty() ? reader.Fail(QStringLiteral("not a menu item")) : false;
        }
        items.push_back(std::move(item));
    }
    return reader.FailAt(start, NoEnd);
}

bool ParseToolbar(Reader &reader, ToolbarResource &toolbar)
{
    const int start = reader.Line();
    QStringList words;
    while (reader.Next(words)) {
        if (words.size() != 1)
            return reader.Fail(QStringLiteral("one button per line"));
        if (words[0] == QLatin1String("end"))
            return true;
        int command = 0;
        // For "-" the number is not read and command stays 0, the separator's value.
        if (words[0] != QLatin1String("-") && !ReadCommand(reader, words[0], command))
            return false;
        toolbar.buttons.push_back(command);
    }
    return reader.FailAt(start, NoEnd);
}

bool ParseAccelerators(Reader &reader, AcceleratorTable &table)
{
    const int start = reader.Line();
    QStringList words;
    while (reader.Next(words)) {
        if (words.size() == 1 && words[0] == QLatin1String("end"))
            return true;
        if (words.size() != 2)
            return reader.Fail(QStringLiteral("an accelerator is a key and a command id"));
        Accelerator entry;
        // A sequence of several strokes, such as "Ctrl+K,Ctrl+B", parses to a count of 2 and is
        // refused below.
        entry.keys = QKeySequence::fromString(words[0], QKeySequence::PortableText);
        // One key with its modifiers; a word Qt does not know reads as
        // Key_unknown.
        if (entry.keys.count() != 1 || entry.keys[0].key() == Qt::Key_unknown)
            return reader.Fail(QStringLiteral("'%1' is not a key").arg(words[0]));
        if (!ReadCommand(reader, words[1], entry.command))
            return false;
        table.entries.push_back(entry);
    }
    return reader.FailAt(start, NoEnd);
}

} // namespace

const MenuResource *CommandResources::Menu(int id) const
{
    return FindById(menus, id);
}

const ToolbarResource *CommandResources::Toolbar(int id) const
{
    return FindById(toolbars, id);
}

const AcceleratorTable *CommandResources::Accelerators(int id) const
{
    return FindById(accelerators, id);
}

bool ParseCommandResources(const QString &text, const QString &sourceName, CommandResources &out,
                           QString &error)
{
    Reader reader(text, sourceName);
    QStringList words;
    bool ok = true;
    while (ok && reader.Next(words)) {
        int id = 0;
        if (words.size() != 2 || !ReadNumber(words[1], id)) {
            ok = reader.Fail(QStringLiteral("a block is a kind and a resource id"));
        } else if (words[0] == QLatin1String("menu")) {
            // The block is appended first and filled in place. The reference from back() stays
            // good because the parser adds to the block's own list, not to out.menus.
            out.menus.push_back({id, {}});
            ok = ParseItems(reader, out.menus.back().popups, true);
        } else if (words[0] == QLatin1String("toolbar")) {
            out.toolbars.push_back({id, {}});
            ok = ParseToolbar(reader, out.toolbars.back());
        } else if (words[0] == QLatin1String("accelerators")) {
            out.accelerators.push_back({id, {}});
            ok = ParseAccelerators(reader, out.accelerators.back());
        } else {
            ok = reader.Fail(QStringLiteral("unknown block '%1'").arg(words[0]));
        }
    }
    // Also set on success, when it clears whatever text the caller's string held.
    error = reader.error;
    return ok;
}

bool LoadCommandResources(CommandResources &out, QString &error)
{
    for (const char *name : {"menus.txt", "toolbar.txt", "accelerators.txt"}) {
        const QString path = QStringLiteral(":/") + QLatin1String(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = path + QStringLiteral(": missing from the bundle");
            return false;
        }
        if (!ParseCommandResources(QString::fromUtf8(file.readAll()), QLatin1String(name), out,
                                   error))
            return false;
    }
    return true;
}

} // namespace lmx
