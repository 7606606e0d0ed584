#include "src/engine/folder/FolderPairing.h"

#include "rare/Locale.h"
#include "src/engine/job/RowKind.h"

#include <string_view>
#include <unordered_map>

namespace lmx {

namespace {

// Names that collate equal are partners only when both are texts: a name
// holding bytes that are not valid UTF-8 (escaped bytes, rare/String.h) is
// known by nothing but its bytes, and the collation may weigh two such bytes
// alike, so such a name pairs only with the very same name.
bool SameName(const FolderEntry &a, const FolderEntry &b)
{
    return a.name == b.name ||
           (!rare::HasLoneSurrogates(a.name) && !rare::HasLoneSurrogates(b.name));
}

// The right entries by case fold: each key leads to the chain of entries
// carrying it, in list order.  Taken entries stay in their chains, marked.
class RightIndex
{
public:
    explicit RightIndex(const EntryList &right)
        : keys_(right.size())
        , next_(right.size(), -1)
        , taken_(right.size(), 0)
    {
        heads_.reserve(right.size());
        for (std::size_t i = right.size(); i-- > 0;) {
            keys_[i] = rare::FoldCase(right[i].name);
            const auto [at, added] = heads_.try_emplace(std::wstring_view(keys_[i]), int(i));
            if (!added) {
                next_[i] = at->second;
                at->second = int(i);
            }
        }
    }

    using Collation = int (*)(const rare::String &, const rare::String &);

    // The first free entry of the same kind whose name collates equal.
    int Find(const EntryList &right, const FolderEntry &left, Collation collate) const
    {
        const auto at = heads_.find(std::wstring_view(rare::FoldCase(left.name)));
        if (at == heads_.end())
            return -1;
        for (int i = at->second; i >= 0; i = next_[i]) {
            if (!taken_[i] && right[i].isFolder == left.isFolder &&
                collate(left.name, right[i].name) == 0 && SameName(left, right[i]))
                return i;
        }
        return -1;
    }

    void Take(int i) { taken_[i] = 1; }
    bool Taken(std::size_t i) const { return taken_[i] != 0; }

private:
    std::vector<std::wstring> keys_;
    std::unordered_map<std::wstring_view, int> heads_;
    std::vector<int> next_;
    std::vector<char> taken_;
};

} // namespace

bool PairEntries(EntryList &left, EntryList &right, PairMode mode, const PairingRules &rules,
                 PairJudge &judge)
{
    const bool quick = mode == PairMode::Quick;
    bool differs = false;
    {
        RightIndex index(right);
        // Exact partners first, for every left entry, then partners that
        // differ in case for those still alone: which of "A" and "a" the
        // system lists first must not decide that "A" takes the right "a".
        std::vector<int> partners(left.size(), -1);
        for (std::size_t i = 0; i < left.size(); ++i) {
            partners[i] = index.Find(right, left[i], rare::Collate);
            if (partners[i] >= 0)
                index.Take(partners[i]);
        }
        for (std::size_t i = 0; rules.ignoreNameCase && i < left.size(); ++i) {
            if (partners[i] < 0)
                partners[i] = index.Find(right, left[i], rare::CollateNoCase);
            if (partners[i] >= 0)
                index.Take(partners[i]);
        }
        for (std::size_t i = 0; i < left.size() && !(differs && quick); ++i) {
            if (partners[i] >= 0) {
                if (judge.ComparePair(left[i], right[partners[i]], mode))
                    differs = true;
            } else if (rules.compareMissing) {
                differs = true;
                if (!quick)
                    judge.AddOneSided(LeftSide, left[i]);
            }
        }
        if (rules.compareMissing && !(differs && quick)) {
            for (std::size_t i = 0; i < right.size(); ++i) {
                if (index.Taken(i))
                    continue;
                differs = true;
                if (quick)
                    break;
                judge.AddOneSided(RightSide, right[i]);
            }
        }
    }
    left.clear();
    right.clear();
    return differs;
}

} // namespace lmx
