/*
 * Turns the filter text of the settings into a pattern list and removes the entries it rejects
 * from a folder level. MakeNameFilter picks the mode and parses the text, and ApplyNameFilter then
 * asks MatchesAny about each entry that the mode puts to the test.
 */
#include "src/engine/folder/NameFilter.h"

#include <algorithm>

namespace lmx {

namespace {

void Trim(rare::String &text)
{
    text.TrimLeft();
    text.TrimRight();
}

} // namespace

std::vector<rare::String> ParsePatternList(const rare::String &text)
{
    std::vector<rare::String> patterns;
    int start = 0;
    for (;;) {
        const int end = text.Find(u';', start);
        rare::String piece = end < 0 ? text.Mid(start) : text.Mid(start, end);
        Trim(piece);
        if (!piece.IsEmpty())
            patterns.push_back(std::move(piece));
        // The last piece has no ";" after it, so the loop ends here; an empty text passes once and
        // gives an empty list.
        if (end < 0)
            return patterns;
        start = end + 1;
    }
}

NameFilter MakeNameFilter(bool haveInclude, const rare::String &includeText, bool haveExclude,
                          const rare::String &excludeText, bool ignoreCase)
{
    NameFilter filter;
    filter.ignoreCase = ignoreCase;
    if (haveInclude) {
        filter.mode = FilterMode::Include;
        filter.patterns = ParsePatternList(includeText);
    } else if (haveExclude) {
        filter.mode = FilterMode::Exclude;
        filter.patterns = ParsePatternList(excludeText);
    }
    return filter;
}

bool MatchesAny(const std::vector<rare::String> &patterns, const rare::String &name,
                bool ignoreCase)
{
    static const rare::String anyWithDot(u"*.*");
    for (const rare::String &pattern : patterns) {
        // "*.*" is matched without its final ".*", so it also takes names
        // without a dot.
        const bool dotless = pattern.EndsWith(anyWithDot);
        // Cutting two characters turns "*.*" into "*", which takes "Makefile", and "a*.*" into
        // "a*".
        if (rare::WildcardMatch(dotless ? pattern.Left(pattern.Length() - 2) : pattern, name,
                                !ignoreCase))
            return true;
    }
    return false;
}

void ApplyNameFilter(EntryList &entries, const NameFilter &filter)
{
    if (filter.mode == FilterMode::None)
        return;
    const bool include = filter.mode == FilterMode::Include;
    const auto rejected = [&](const FolderEntry &entry) {
        if (include && entry.isFolder)
            return false;
        // Include rejects what does not match, Exclude what does. With no patterns nothing
        // matches, so Include drops every file and Exclude drops nothing.
        return MatchesAny(filter.patterns, entry.name, filter.ignoreCase) != include;
    };
    entries.erase(std::remove_if(entries.begin(), entries.end(), rejected), entries.end());
}

} // namespace lmx
