#include "src/engine/settings/HistoryList.h"

#include "rare/Locale.h"

#include <algorithm>
#include <string>

namespace lmx {

using rare::String;

bool HistoryList::Same(const String &a, const String &b) const
{
    return (caseSensitive_ ? rare::Collate(a, b) : rare::CollateNoCase(a, b)) == 0;
}

bool HistoryList::Trim()
{
    if (maximum_ <= 0 || Count() <= maximum_)
        return false;
    entries_.resize(static_cast<std::size_t>(maximum_));
    return true;
}

void HistoryList::Notify() const
{
    for (HistoryListener *listener : listeners_)
        listener->HistoryChanged(*this);
}

void HistoryList::SetMaximum(int n)
{
    maximum_ = n;
    Trim();
    Notify();
}

namespace {

String EntryName(const String &name, int index)
{
    return name + String(u".") + String(std::to_string(index));
}

// The settings keep at most 40 entries of a history: a much larger count
// comes from a hand-edited file, and the entries beyond this
// many names are not looked at, so that a count of two billion does not
// stall the start.
constexpr int MaxStoredEntries = 10000;

} // namespace

void HistoryList::Load(rare::ProfileStore &store, const String &section)
{
    entries_.clear();
    const int count =
        std::min(store.ReadInt(section, name_ + String(u".count"), 0), MaxStoredEntries);
    // Reading stops once the list is full: the entries after would be
    // dropped from the old end anyway.
    for (int i = 0; i < count && (maximum_ <= 0 || Count() < maximum_); ++i) {
        String entry = store.ReadString(section, EntryName(name_, i), String());
        if (!entry.IsEmpty())
            entries_.push_back(std::move(entry));
    }
    Trim();
    Notify();
}

void HistoryList::Save(rare::ProfileStore &store, const String &section) const
{
    store.WriteInt(section, name_ + String(u".count"), Count());
    for (int i = 0; i < Count(); ++i)
        store.WriteString(section, EntryName(name_, i), entries_[i]);
}

void HistoryList::Add(const String &text)
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const String &entry) { return Same(entry, text); });
    if (found == entries_.begin() && found != entries_.end())
        return;
    if (found != entries_.end())
        entries_.erase(found);
    entries_.insert(entries_.begin(), text);
    Trim();
    Notify();
}

String HistoryList::Newest() const
{
    return entries_.empty() ? String() : entries_.front();
}

int HistoryList::FindCompletion(const String &text) const
{
    const int n = text.Length();
    int best = -1;
    for (int i = 0; i < Count(); ++i) {
        const String &entry = entries_[i];
        if (entry.Length() < n || !Same(entry.Left(n), text))
            continue;
        if (best < 0 || entry.Length() < entries_[best].Length())
            best = i;
    }
    return best;
}

void HistoryList::Bind(HistoryListener *listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
    listener->HistoryChanged(*this);
}

void HistoryList::Unbind(HistoryListener *listener)
{
    std::erase(listeners_, listener);
}

} // namespace lmx
