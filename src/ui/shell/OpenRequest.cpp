/*
 * Turns command-line arguments or dropped items into an OpenRequest by testing what exists on
 * disk. Both rules share KindOf and PairOf and need two paths of one kind. They differ on failure:
 * the command line reports bad arguments and falls back to an empty comparison, while a drop
 * silently yields Nothing.
 */
#include "src/ui/shell/OpenRequest.h"

#include "gui/DroppedNames.h"
#include "rare/FileSystem.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/Prompts.h"

namespace lmx {

namespace {

enum class PathKind { None, File, Folder };

PathKind KindOf(const rare::String &path)
{
    if (rare::FileExists(path))
        return PathKind::File;
    if (rare::FolderExists(path))
        return PathKind::Folder;
    return PathKind::None;
}

// Any kind but File becomes Folders, so callers must rule out None first.
OpenRequest PairOf(PathKind kind, const rare::String &left, const rare::String &right)
{
    OpenRequest request;
    request.kind = kind == PathKind::File ? OpenRequest::Files : OpenRequest::Folders;
    request.left = left;
    request.right = right;
    return request;
}

} // namespace

OpenRequest ClassifyCommandLine(const std::vector<std::string> &switches,
                                const std::vector<std::string> &paths, Prompts &prompts,
                                QWidget *parent)
{
    for (const std::string &unknown : switches)
        prompts.Inform(parent,
                       ToQString(rare::LoadResStringFormatted(
                           StrSwitchIgnored, rare::DisplayText(rare::String(unknown)))),
                       Prompts::Icon::Information);
    PathKind kind = PathKind::None;
    std::vector<rare::String> taken;
    for (const std::string &argument : paths) {
        // The test for two taken paths comes before the disk is looked at, so a surplus argument
        // that does not exist causes no message.
        if (argument.empty() || taken.size() == 2)
            continue;
        const rare::String typed(argument);
        const rare::String full = rare::FullPath(typed);
        const PathKind found = KindOf(full);
        if (found == PathKind::None) {
            prompts.Inform(parent,
                           ToQString(rare::LoadResStringFormatted(StrNotFileOrFolder,
                                                                  rare::DisplayText(typed))),
                           Prompts::Icon::Error);
            // A bad argument does not end the search; later ones can still complete the pair.
            continue;
        }
        // The first path taken fixes the kind. Given file a, folder b and file c, b is passed over
        // and the result compares a with c.
        if (kind != PathKind::None && found != kind)
            continue;
        kind = found;
        taken.push_back(full);
    }
    // A single valid path is dropped here too, and both sides of the request stay unset.
    if (taken.size() < 2) {
        OpenRequest empty;
        empty.kind = OpenRequest::Empty;
        return empty;
    }
    return PairOf(kind, taken[0], taken[1]);
}

OpenRequest ClassifyDrop(const QList<QUrl> &urls)
{
    if (urls.size() != 2 || !urls[0].isLocalFile() || !urls[1].isLocalFile())
        return OpenRequest();
    const rare::String left = rare::ResolveShortcut(LocalPathOf(urls[0]));
    const rare::String right = rare::ResolveShortcut(LocalPathOf(urls[1]));
    const PathKind kind = KindOf(left);
    // Kinds are compared after resolving, so what a link leads to counts, not the link itself.
    if (kind == PathKind::None || KindOf(right) != kind)
        return OpenRequest();
    return PairOf(kind, left, right);
}

} // namespace lmx
