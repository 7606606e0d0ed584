/*
 * Turns a box's text into a starting path, puts a question to the caller's chooser and writes the
 * answer back into the box. Both entry points run the same way: text and hint pass through
 * StartPath and BoxTextPath, the resulting path is checked against the disk, and Take stores the
 * answer. An empty string means "nothing" at every stage: no text, no usable start, or a cancel.
 */
#include "gui/BoxChoosers.h"

#include "gui/HistoryComboBox.h"
#include "rare/FileSystem.h"
#include "rare/Resources.h"
#include "src/platform/QtString.h"

namespace lmx {

namespace {

// The box's text as a path, or empty for an empty box or the hint.
rare::String StartPath(const QString &text, const QString &hint)
{
    if (text.isEmpty() || (!hint.isEmpty() && text == hint))
        return {};
    return BoxTextPath(text);
}

bool Take(HistoryComboBox &box, const QString &chosen)
{
    if (chosen.isEmpty())
        return false;
    box.SetText(chosen);
    return true;
}

} // namespace

rare::String BoxTextPath(const QString &text)
{
    const rare::String path = FromQString(text);
    if (path.IsEmpty())
        return {};
    // A rooted path is only folded; any other is joined to the start-up folder first, so "../a"
    // with the start folder /home/u becomes /home/a.
    if (path.CharAt(0) == rare::PathSeparator)
        return rare::FullPath(path);
    const rare::String start = rare::StartFolder();
    // Without a start-up folder the relative text goes back as typed, neither joined nor folded.
    return start.IsEmpty() ? path : rare::FullPath(rare::JoinPath(start, path));
}

QString FileChooserStart(const QString &text, const QString &hint)
{
    const rare::String path = StartPath(text, hint);
    if (path.IsEmpty())
        return {};
    if (rare::FolderExists(path) || rare::FolderExists(rare::ParentFolder(path)))
        return ToQString(path);
    return {};
}

QString FolderChooserStart(const QString &text, const QString &hint)
{
    const rare::String path = StartPath(text, hint);
    if (path.IsEmpty())
        return {};
    if (rare::FolderExists(path))
        return ToQString(path);
    // Just one level up is tried: for /a/b/c with only /a on the disk, the answer is empty.
    const rare::String parent = rare::ParentFolder(path);
    return rare::FolderExists(parent) ? ToQString(parent) : QString();
}

bool ChooseFileForBox(HistoryComboBox &box, int titleId, int filterId, const Chooser &chooser)
{
    ChooserQuestion question;
    question.title = ToQString(rare::LoadResString(titleId));
    question.start = FileChooserStart(box.Text(), box.Hint());
    question.filters = ToQString(rare::LoadResString(filterId));
    return Take(box, chooser(question));
}

bool ChooseFolderForBox(HistoryComboBox &box, int titleId, const Chooser &chooser)
{
    ChooserQuestion question;
    question.title = ToQString(rare::LoadResString(titleId));
    question.start = FolderChooserStart(box.Text(), box.Hint());
    return Take(box, chooser(question));
}

} // namespace lmx
