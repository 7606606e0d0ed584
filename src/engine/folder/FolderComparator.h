// The criteria of a folder comparison: whether two paired entries differ
// and how, and the recursive rule for two subfolders.
#pragma once

#include "rare/CancelFlag.h"
#include "src/engine/folder/ContentCompare.h"
#include "src/engine/folder/FolderPairing.h"
#include "src/engine/folder/FolderSettings.h"
#include "src/engine/folder/NameFilter.h"
#include "src/engine/text/DiffRunner.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace lmx {

struct PairVerdict
{
    bool differs = false;
    std::array<std::uint8_t, SideCount> marks{}; // Mark* bits per side
};

// Receives the rows of one listed level.
class FolderRowSink
{
public:
    virtual ~FolderRowSink() = default;
    // A pair; called for a Same pair only when ShowSame is on.
    virtual void AddPair(const FolderEntry &left, const FolderEntry &right,
                         const PairVerdict &verdict) = 0;
    virtual void AddOneSided(int side, const FolderEntry &entry) = 0;
};

// Works on one thread with its own copy of the settings.  Paths are the
// system's bytes, of any length.
class FolderComparator
{
public:
    // `comparison` is the job's copy: the full content test runs diff with
    // its blank, empty-line and case rules.
    FolderComparator(const FolderSettings &settings, const ComparisonSettings &comparison);

    const FolderSettings &Settings() const { return settings_; }

    // Once `cancel` (borrowed; null for none) is requested, every pair is
    // judged the same without a test, and no subfolder or diff runs: the
    // listing ends quickly, and its caller throws it away.
    void SetCancel(const rare::CancelFlag *cancel) { cancel_ = cancel; }
    bool Cancelled() const { return cancel_ && cancel_->IsRequested(); }

    // Lists `folder` and applies the name filter.  False when it cannot be
    // listed (then `out` is left empty).
    bool ScanSide(const std::string &folder, EntryList &out) const;

    // Pairs two scanned levels of `folders` (left, right) and hands every row
    // to `sink`.  The lists are emptied.  Answers whether any row differs.
    bool ListPairs(const std::array<std::string, 2> &folders, EntryList &left, EntryList &right,
                   FolderRowSink &sink);

    // Every enabled test on a pair of entries of one name and kind, in the
    // order attributes, date, size, contents.  Where the status of a side is
    // unknown (a dangling link, an entry gone since the scan) the date and
    // size tests are left out for the pair.  Contents that cannot be read
    // make the pair differ, with MarkUnreadable on the side that could not
    // be read.
    PairVerdict ComparePair(const std::array<std::string, 2> &folders, const FolderEntry &left,
                            const FolderEntry &right);

    // The recursive rule: scan and filter both subfolders, pair them in quick
    // mode, stop at the first difference.  Never follows a symbolic link: a
    // pair in which either side is a link has no content difference.
    ContentVerdict CompareFolderPair(const std::array<std::string, 2> &folders,
                                     const FolderEntry &left, const FolderEntry &right);
    // The same for two folder paths.  A folder that cannot be listed, at
    // any depth, makes the two differ (named unreadable when it is one of
    // these two).  The walk keeps its own stack of levels, so the depth of
    // the trees does not matter.
    ContentVerdict FoldersDiffer(const std::string &left, const std::string &right);

    // Remembers the answer of every subfolder pair judged from now on, so a
    // caller that lists subfolders one level after another (the recursive
    // report) walks each subtree once.  Off by default: a normal comparison
    // judges each pair once anyway.
    void RememberFolderVerdicts() { remember_ = true; }

private:
    struct Level;
    class QuickJudge;
    class ListingJudge;

    // Attributes, date and size: the tests that need no reading.
    PairVerdict CompareStatus(const FolderEntry &left, const FolderEntry &right) const;
    ContentVerdict CompareFiles(const std::array<std::string, 2> &folders, const FolderEntry &left,
                                const FolderEntry &right) const;
    // Scans the two folders of `level` and pairs them in quick mode.
    void OpenLevel(Level &level);
    const ContentVerdict *Remembered(const std::array<std::string, 2> &folders) const;
    void Remember(const std::array<std::string, 2> &folders, const ContentVerdict &verdict);

    FolderSettings settings_;
    ComparisonSettings comparison_;
    NameFilter filter_;
    PairingRules rules_;
    bool remember_ = false;
    std::unordered_map<std::string, ContentVerdict> verdicts_;
    const rare::CancelFlag *cancel_ = nullptr;
};

// The comparison's pairing rules: case and missing entries from the
// settings, the locale's collations.
PairingRules PairingRulesFor(const FolderSettings &settings);

} // namespace lmx
