/*
 * Matches the entries of two listed folder levels through a hash index of the right names' case
 * folds and hands the pairs and the leftovers to a PairJudge. PairEntries builds the index, then
 * walks the left list once: each entry looks for a partner by the exact collation, then if allowed
 * by the case-blind one, and marks the partner it finds as taken. Right entries still unmarked
 * after that walk are the one-sided ones. Both searches start from the same folded key, so a
 * collation can only choose among names whose folds are equal.
 */
#include "src/engine/FolderPairing.h"

#include "src/engine/RowKind.h"

#include <string_view>
#include <unordered_map>

namespace lmx {

namespace {

int CodeUnitCollate(const rare::String &a, const rare::String &b)
{
    // compare() may answer any negative or positive number, so only its sign is passed on, as
    // NameCollate promises.
    const int c = a.View().compare(b.View());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Folds unit by unit, so the result has as many code units as the name. It is the key on both
// sides of the index: the right names when it is built, the left name at each search.
std::u16string Fold(const rare::String &name)
{
    std::u16string folded(name.View());
    for (char16_t &c : folded)
        c = rare::ToUpperChar(c);
    return folded;
}

int FoldedCollate(const rare::String &a, const rare::String &b)
{
    return Fold(a).compare(Fold(b));
}

// The right entries by folded name: each key leads to the chain of entries
// carrying it, in list order.  Taken entries stay in their chains, marked.
class RightIndex
{
public:
    // heads_ is keyed by views into the strings of keys_. That holds because keys_ gets its full
    // size here and no string in it changes once it has served as a key; growing keys_ later would
    // leave the views dangling.
    explicit RightIndex(const EntryList &right)
        : keys_(right.size())
        , next_(right.size(), -1)
        , taken_(right.size(), 0)
    {
        heads_.reserve(right.size());
        // Runs from the last entry to the first because each entry is put at the head of its
        // chain, which leaves the chains in list order. With "a" at 0 and "A" at 2, entry 2
        // becomes the head first, then entry 0 takes its place with next_[0] = 2, so a search sees
        // 0 before 2.
        for (std::size_t i = right.size(); i-- > 0;) {
            keys_[i] = Fold(right[i].name);
            // try_emplace leaves an existing head alone and answers where it is, so the old head
            // can be linked behind the new one.
            const auto [at, added] = heads_.try_emplace(std::u16string_view(keys_[i]), int(i));
            if (!added) {
                next_[i] = at->second;
                at->second = int(i);
            }
        }
    }

    // The first free entry of the same kind whose name collates equal.
    int Find(const EntryList &right, const FolderEntry &left, NameCollate collate) const
    {
        const auto at = heads_.find(std::u16string_view(Fold(left.name)));
        if (at == heads_.end())
            return -1;
        // A chain ends at -1. It mixes files, folders and case variants of one name, so the fold
        // alone does not make a match: kind, free state and collation are tested for each link.
        for (int i = at->second; i >= 0; i = next_[i]) {
            if (!taken_[i] && right[i].isFolder == left.isFolder &&
                collate(left.name, right[i].name) == 0)
                return i;
        }
        return -1;
    }

    void Take(int i) { taken_[i] = 1; }
    bool Taken(std::size_t i) const { return taken_[i] != 0; }

private:
    std::vector<std::u16string> keys_;
    std::unordered_map<std::u16string_view, int> heads_;
    std::vector<int> next_;
    std::vector<char> taken_;
};

} // namespace

bool PairEntries(EntryList &left, EntryList &right, PairMode mode, const PairingRules &rules,
                 PairJudge &judge)
{
    const bool quick = mode == PairMode::Quick;
    const NameCollate collate = rules.collate ? rules.collate : CodeUnitCollate;
    const NameCollate collateNoCase = rules.collateNoCase ? rules.collateNoCase : FoldedCollate;
    bool differs = false;
    {
        RightIndex index(right);
        for (const FolderEntry &entry : left) {
            // The exact search goes first so that a case variant earlier in the list does not win.
            // For left "readme" and right "README", "readme", the exact search answers 1 and
            // "README" stays free for another entry.
            int partner = index.Find(right, entry, collate);
            if (partner < 0 && rules.ignoreNameCase)
                partner = index.Find(right, entry, collateNoCase);
            if (partner >= 0) {
                // Marked before the next left entry is looked at, which is what keeps a right
                // entry from being paired twice.
                index.Take(partner);
                if (judge.ComparePair(entry, right[partner], mode))
                    differs = true;
            } else if (rules.compareMissing) {
                differs = true;
                if (!quick)
                    judge.AddOneSided(LeftSide, entry);
            }
            if (differs && quick)
                break;
        }
        // Skipped when Quick has its answer already. Without compareMissing the free right entries
        // neither count nor get a row.
        if (rules.compareMissing && !(differs && quick)) {
            for (std::size_t i = 0; i < right.size(); ++i) {
                if (index.Taken(i))
                    continue;
                // In Quick mode one free right entry settles the answer, and the judge is not
                // asked to add a row for it.
                differs = true;
                if (quick)
                    break;
                judge.AddOneSided(RightSide, right[i]);
            }
        }
    }
    // The early stop of Quick also comes through here, so the lists are empty whichever way the
    // loops ended.
    left.clear();
    right.clear();
    return differs;
}

} // namespace lmx
