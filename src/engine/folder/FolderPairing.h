// Pairs the entries of two folder levels by name.
#pragma once

#include "src/engine/folder/FolderEntry.h"

namespace lmx {

// Listing produces rows; quick only answers whether anything differs and
// stops at the first difference (the recursive rule for subfolders).
enum class PairMode { Listing, Quick };

struct PairingRules
{
    bool compareMissing = true; // one-sided entries count as differences
    bool ignoreNameCase = true; // a second, case-insensitive search
};

// What pairing asks of the comparison.
class PairJudge
{
public:
    virtual ~PairJudge() = default;
    // Judges a matched pair (same kind, equal names) and, in listing mode,
    // adds its row.  Answers whether the two differ.
    virtual bool ComparePair(const FolderEntry &left, const FolderEntry &right, PairMode mode) = 0;
    // Listing mode: adds the row of an entry that exists on `side` alone.
    virtual void AddOneSided(int side, const FolderEntry &entry) = 0;
};

// The partner of a left entry is the first right entry of the same kind
// whose name is equal under the locale's collation (rare::Collate); the left
// entries left without one then take (ignoreNameCase) the first right entry
// still free that is equal ignoring case (CollateNoCase).  A name whose
// bytes are not valid UTF-8 pairs only with the same bytes.  A right entry is
// paired at most once.  Pairs
// go to the judge; unpaired entries count only with compareMissing, the
// right ones after all left ones, in list order.  Answers whether anything
// differs (in listing mode, whether any row is a difference).  Both lists
// are emptied.  Linear in the number of entries: the right side is indexed
// by case fold (rare::FoldCase), which equal names share.
bool PairEntries(EntryList &left, EntryList &right, PairMode mode, const PairingRules &rules,
                 PairJudge &judge);

} // namespace lmx
