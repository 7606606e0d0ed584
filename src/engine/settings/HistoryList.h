// A most-recently-used list of texts kept in the settings (file and folder
// paths, file-name filters), shown by the history boxes of the windows.
#pragma once

#include "rare/Registry.h"
#include "rare/String.h"

#include <vector>

namespace lmx {

class HistoryList;

// Implemented by the boxes that show a history; the list calls
// HistoryChanged after every change of its entries so that they refill.
class HistoryListener
{
public:
    virtual void HistoryChanged(const HistoryList &history) = 0;

protected:
    ~HistoryListener() = default;
};

class HistoryList
{
public:
    // Entries are compared ignoring case unless set (filters keep case).
    // Comparisons use the locale's collation.
    void SetCaseSensitive(bool caseSensitive) { caseSensitive_ = caseSensitive; }
    bool CaseSensitive() const { return caseSensitive_; }
    // Drops entries from the old end while there are more than n (n > 0;
    // 0 or less means no limit) and refills the bound boxes.
    void SetMaximum(int n);
    int Maximum() const { return maximum_; }

    void SetName(const rare::String &name) { name_ = name; }
    const rare::String &Name() const { return name_; }

    // Store format: NAME.count, then NAME.0 (the newest), NAME.1, ...
    // Load empties the list, skips empty entries and keeps the maximum.
    void Load(rare::ProfileStore &store, const rare::String &section);
    void Save(rare::ProfileStore &store, const rare::String &section) const;

    // Moves text to the front (inserting it when new), keeping the maximum.
    // Adding the first entry again changes nothing and refills nothing.
    void Add(const rare::String &text);
    // The first (newest) entry, or an empty text.
    rare::String Newest() const;
    int Count() const { return static_cast<int>(entries_.size()); }
    const rare::String &At(int index) const { return entries_[index]; }
    const std::vector<rare::String> &Entries() const { return entries_; }

    // The index of the shortest entry that starts with text (the newest of
    // equal length), or -1.
    int FindCompletion(const rare::String &text) const;

    // Bound listeners are borrowed: a box unbinds itself before it goes.
    // Bind adds a listener once and tells it at once.
    void Bind(HistoryListener *listener);
    void Unbind(HistoryListener *listener);

private:
    bool Same(const rare::String &a, const rare::String &b) const;
    bool Trim();
    void Notify() const;

    std::vector<rare::String> entries_;
    std::vector<HistoryListener *> listeners_;
    rare::String name_;
    int maximum_ = 10;
    bool caseSensitive_ = false;
};

} // namespace lmx
