#include "src/engine/folder/FolderComparator.h"

#include "src/engine/folder/ContentCompare.h"
#include "src/engine/folder/FolderItem.h"

namespace lmx {

namespace {

std::string VerdictKey(const std::string &left, const std::string &right)
{
    std::string key;
    key.reserve(left.size() + right.size() + 1);
    key.append(left).append(1, '\0').append(right);
    return key;
}

// Sets `mark` on the side whose value is the greater one.
template<typename T>
bool MarkGreater(T left, T right, std::uint8_t mark, PairVerdict &verdict)
{
    if (left > right)
        verdict.marks[LeftSide] |= mark;
    else if (right > left)
        verdict.marks[RightSide] |= mark;
    return left != right;
}

} // namespace

// Quick mode: a pair is only a yes or no.
class FolderComparator::QuickJudge : public PairJudge
{
public:
    QuickJudge(FolderComparator &comparator, const std::array<std::string, 2> &folders)
        : comparator_(comparator)
        , folders_(folders)
    {}
    bool ComparePair(const FolderEntry &left, const FolderEntry &right, PairMode) override
    {
        return comparator_.ComparePair(folders_, left, right).differs;
    }
    void AddOneSided(int, const FolderEntry &) override {}

private:
    FolderComparator &comparator_;
    const std::array<std::string, 2> &folders_;
};

// Listing mode: every judged pair and one-sided entry becomes a row.
class FolderComparator::ListingJudge : public PairJudge
{
public:
    ListingJudge(FolderComparator &comparator, const std::array<std::string, 2> &folders,
                 FolderRowSink &sink)
        : comparator_(comparator)
        , folders_(folders)
        , sink_(sink)
    {}
    bool ComparePair(const FolderEntry &left, const FolderEntry &right, PairMode) override
    {
        const PairVerdict verdict = comparator_.ComparePair(folders_, left, right);
        if (verdict.differs || comparator_.settings_.showSame)
            sink_.AddPair(left, right, verdict);
        return verdict.differs;
    }
    void AddOneSided(int side, const FolderEntry &entry) override
    {
        if (comparator_.settings_.compareAttribs) {
            sink_.AddOneSided(side, entry);
            return;
        }
        FolderEntry complete = entry;
        AddReadOnly(folders_[side == LeftSide ? 0 : 1], complete);
        sink_.AddOneSided(side, complete);
    }

private:
    FolderComparator &comparator_;
    const std::array<std::string, 2> &folders_;
    FolderRowSink &sink_;
};

FolderComparator::FolderComparator(const FolderSettings &settings,
                                   const ComparisonSettings &comparison)
    : settings_(settings)
    , comparison_(comparison)
    , filter_(MakeNameFilter(settings.haveIncludeFilter, settings.includeFilter,
                             settings.haveExcludeFilter, settings.excludeFilter,
                             settings.ignoreNameCase))
    , rules_(PairingRulesFor(settings))
{}

bool FolderComparator::ScanSide(const std::string &folder, EntryList &out) const
{
    // Pairs need the read-only bit only to compare attributes; one-sided
    // rows get it when they are made.
    if (!ScanFolder(folder, out, settings_.compareAttribs))
        return false;
    ApplyNameFilter(out, filter_);
    return true;
}

bool FolderComparator::ListPairs(const std::array<std::string, 2> &folders, EntryList &left,
                                 EntryList &right, FolderRowSink &sink)
{
    ListingJudge judge(*this, folders, sink);
    return PairEntries(left, right, PairMode::Listing, rules_, judge);
}

PairVerdict FolderComparator::ComparePair(const std::array<std::string, 2> &folders,
                                          const FolderEntry &left, const FolderEntry &right)
{
    PairVerdict verdict;
    if (Cancelled())
        return verdict;
    bool differs = false;
    if (settings_.compareAttribs) {
        for (const auto &[attribute, mark] :
             {std::pair{AttrHidden, MarkHidden}, std::pair{AttrReadOnly, MarkReadOnly}}) {
            differs |= MarkGreater(left.attributes & attribute, right.attributes & attribute, mark,
                                   verdict);
        }
    }
    const bool statusKnown = left.statusKnown && right.statusKnown;
    const bool files = !left.isFolder;
    if (settings_.compareDate && statusKnown)
        differs |= MarkGreater(left.modified, right.modified, MarkNewer, verdict);
    if (settings_.compareSize && statusKnown && files)
        differs |= MarkGreater(left.size, right.size, MarkLarger, verdict);

    bool contentDiffers = false;
    if (!files) {
        if (settings_.compareSubfolders)
            contentDiffers = CompareFolderPair(folders, left, right);
    } else if (settings_.compareQuick) {
        contentDiffers = QuickCompare(folders, left, right);
    } else if (settings_.compareFull) {
        contentDiffers =
            FullContentCompare(JoinPath(folders[0], left.name.ToUtf8()),
                               JoinPath(folders[1], right.name.ToUtf8()), comparison_, cancel_);
    }
    if (contentDiffers) {
        verdict.marks[LeftSide] |= MarkContent;
        verdict.marks[RightSide] |= MarkContent;
        differs = true;
    }
    verdict.differs = differs;
    return verdict;
}

bool FolderComparator::QuickCompare(const std::array<std::string, 2> &folders,
                                    const FolderEntry &left, const FolderEntry &right) const
{
    const std::string leftPath = JoinPath(folders[0], left.name.ToUtf8());
    const std::string rightPath = JoinPath(folders[1], right.name.ToUtf8());
    // Two regular files just seen: their sizes are known, and files of
    // different sizes differ without a byte read.
    if (left.isRegular && right.isRegular) {
        if (left.size != right.size)
            return true;
        return QuickContentCompareSized(leftPath, rightPath, left.size);
    }
    return QuickContentCompare(leftPath, rightPath);
}

bool FolderComparator::CompareFolderPair(const std::array<std::string, 2> &folders,
                                         const FolderEntry &left, const FolderEntry &right)
{
    if (left.isLink || right.isLink)
        return false;
    return FoldersDiffer(JoinPath(folders[0], left.name.ToUtf8()),
                         JoinPath(folders[1], right.name.ToUtf8()));
}

bool FolderComparator::FoldersDiffer(const std::string &left, const std::string &right)
{
    if (Cancelled())
        return false;
    std::string key;
    if (remember_) {
        key = VerdictKey(left, right);
        if (const auto known = verdicts_.find(key); known != verdicts_.end())
            return known->second;
    }
    EntryList leftEntries, rightEntries;
    // A subfolder that cannot be listed contributes no entries.
    ScanSide(left, leftEntries);
    ScanSide(right, rightEntries);
    const std::array<std::string, 2> folders{left, right};
    QuickJudge judge(*this, folders);
    const bool differs = PairEntries(leftEntries, rightEntries, PairMode::Quick, rules_, judge);
    if (remember_ && !Cancelled()) // an answer cut short is no verdict
        verdicts_.emplace(std::move(key), differs);
    return differs;
}

PairingRules PairingRulesFor(const FolderSettings &settings)
{
    PairingRules rules;
    rules.compareMissing = settings.compareMissing;
    rules.ignoreNameCase = settings.ignoreNameCase;
    return rules;
}

} // namespace lmx
