// The user's name filter of a folder comparison: a list of wildcard
// patterns that either keeps only matching entries or drops them.
#pragma once

#include "src/engine/folder/FolderEntry.h"

#include <vector>

namespace lmx {

enum class FilterMode { None, Include, Exclude };

struct NameFilter
{
    FilterMode mode = FilterMode::None;
    std::vector<rare::String> patterns;
    bool ignoreCase = true;
};

// Splits a filter text at every ";", trims blanks around each piece and
// keeps the non-empty pieces in their order.
std::vector<rare::String> ParsePatternList(const rare::String &text);

// The filter the settings ask for; the include filter wins should both
// switches be on.  `includeText` and `excludeText` are the most recent
// entries of their histories.
NameFilter MakeNameFilter(bool haveInclude, const rare::String &includeText, bool haveExclude,
                          const rare::String &excludeText, bool ignoreCase);

// Whether `name` matches one of the patterns.  "*" matches any run of
// characters, "?" exactly one; a pattern ending in "*.*" also matches names
// without a dot.  The match covers the whole name.
bool MatchesAny(const std::vector<rare::String> &patterns, const rare::String &name,
                bool ignoreCase);

// Drops the entries the filter rejects, keeping the order of the rest.  An
// include filter never drops a folder; an exclude filter drops folders too.
void ApplyNameFilter(EntryList &entries, const NameFilter &filter);

} // namespace lmx
