// Pairs the entries of two folder levels by name.
#pragma once

#include "src/engine/FolderEntry.h"

namespace lmx {

// Listing produces rows; quick only answers whether anything differs and
// stops at the first difference (the recursive rule for subfolders).
enum class PairMode { Listing, Quick };

// Three-way comparison of two names (-1, 0, 1).  Two names that compare
// equal must have equal case folds (ToUpperChar per unit): pairing finds its
// candidates through an index of folded names.
using NameCollate = int (*)(const rare::String &a, const rare::String &b);

struct PairingRules
{
    bool compareMissing = true;          // one-sided entries count as differences
    bool ignoreNameCase = true;          // a second, case-insensitive search
    NameCollate collate = nullptr;       // null: code-unit order
    NameCollate collateNoCase = nullptr; // null: code units after ToUpperChar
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

// For each left entry in order: its partner is the first right entry of the
// same kind whose name collates equal, else (ignoreNameCase) the first that
// collates equal ignoring case; a right entry is paired at most once.  Pairs
// go to the judge; unpaired entries count only with compareMissing, the
// right ones after all left ones, in list order.  Answers whether anything
// differs (in listing mode, whether any row is a difference).  Both lists
// are emptied.  Linear in the number of entries: the right side is indexed
// by folded name.
bool PairEntries(EntryList &left, EntryList &right, PairMode mode, const PairingRules &rules,
                 PairJudge &judge);

} // namespace lmx
