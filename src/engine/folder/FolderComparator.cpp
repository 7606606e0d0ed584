/*
 * Judges paired entries by attributes, date, size and contents, and finds out whether two
 * subfolders differ anywhere below. A caller scans both sides with ScanSide and hands the lists to
 * ListPairs, whose judge turns the pairing's callbacks into sink rows; a folder pair among them
 * goes through ComparePair to FoldersDiffer. That walk keeps its levels on a stack and pairs them
 * with a second judge, which queues undecided subfolder pairs instead of recursing. Both routes
 * share the settings, the filter and pairing rules, the cancel flag and the map of remembered
 * verdicts.
 */
#include "src/engine/folder/FolderComparator.h"

#include "src/engine/folder/FolderItem.h"

#include <utility>
#include <vector>

namespace lmx {

namespace {

// The NUL between the paths cannot occur inside a path, so two pairs never share a key. Without it
// "/a" with "/b/c" and "/a/b" with "/c" would both become "/a/b/c".
std::string VerdictKey(const std::array<std::string, 2> &folders)
{
    std::string key;
    key.reserve(folders[0].size() + folders[1].size() + 1);
    key.append(folders[0]).append(1, '\0').append(folders[1]);
    return key;
}

// Each path takes its own side's spelling of the name, since pairing may ignore case and the two
// can then differ.
std::array<std::string, 2> PathsOf(const std::array<std::string, 2> &folders,
                                   const FolderEntry &left, const FolderEntry &right)
{
    return {JoinPath(folders[0], left.name.ToUtf8()), JoinPath(folders[1], right.name.ToUtf8())};
}

// Sets `mark` on the side whose value is the greater one.
template<typename T>
bool MarkGreater(T left, T right, std::uint8_t mark, PairVerdict &verdict)
{
    // Equal values mark neither side, so the marks and the answer agree.
    if (left > right)
        verdict.marks[LeftSide] |= mark;
    else if (right > left)
        verdict.marks[RightSide] |= mark;
    return left != right;
}

// A content difference: MarkContent on both sides, or, where contents
// could not be read, MarkUnreadable on the sides that could not.
void AddContent(const ContentVerdict &content, PairVerdict &verdict)
{
    // Returning here keeps a difference that the status tests already found; contents can add to a
    // verdict but not take anything back.
    if (!content.differs)
        return;
    verdict.differs = true;
    if (!content.AnyUnreadable()) {
        verdict.marks[LeftSide] |= MarkContent;
        verdict.marks[RightSide] |= MarkContent;
        return;
    }
    // With only the left side unreadable, the right side gets no mark although the pair differs.
    if (content.unreadable[0])
        verdict.marks[LeftSide] |= MarkUnreadable;
    if (content.unreadable[1])
        verdict.marks[RightSide] |= MarkUnreadable;
}

} // namespace

// One level of the subfolder walk: its two folders, the verdict so far and
// the subfolder pairs still to walk below it.
struct FolderComparator::Level
{
    std::array<std::string, 2> folders;
    ContentVerdict verdict;
    std::vector<std::array<std::string, 2>> below;
    // Index of the next pair in `below` to open; the pairs before it have been moved out and must
    // not be read again.
    std::size_t next = 0;
};

// Quick mode in one level of the walk: files are judged at once; a pair of
// subfolders whose own criteria find no difference waits in `below` for
// the walk, unless its answer is known.
class FolderComparator::QuickJudge : public PairJudge
{
public:
    QuickJudge(FolderComparator &comparator, Level &level)
        : comparator_(comparator)
        , level_(level)
    {}
    bool ComparePair(const FolderEntry &left, const FolderEntry &right, PairMode) override
    {
        if (!left.isFolder)
            return comparator_.ComparePair(level_.folders, left, right).differs;
        const PairVerdict status = comparator_.CompareStatus(left, right);
        // Here the status alone decides: either it already differs, or the subfolders are not to
        // be entered, and then the pair counts as the same.
        if (status.differs || !comparator_.settings_.compareSubfolders || left.isLink ||
            right.isLink)
            return status.differs;
        std::array<std::string, 2> below = PathsOf(level_.folders, left, right);
        if (const ContentVerdict *known = comparator_.Remembered(below))
            return known->differs;
        level_.below.push_back(std::move(below));
        // Provisional: it lets the pairing go on to the remaining entries. The walk corrects the
        // level's verdict if this pair turns out to differ.
        return false;
    }
    // Quick mode builds no rows, so there is nothing to record for an entry without a partner.
    void AddOneSided(int, const FolderEntry &) override {}

private:
    FolderComparator &comparator_;
    // Borrowed for one OpenLevel call; the walk moves the level onto its stack only after the
    // judge is gone.
    Level &level_;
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
        // With attributes compared, ScanSide has already asked for the read-only bit. Otherwise it
        // is added to a copy, because the entry is borrowed as const.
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

// The filter and the pairing rules are derived once; settings_ does not change afterwards, so they
// stay in step with it.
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
    // Filtering comes before pairing, so an excluded name yields neither a row nor a difference.
    ApplyNameFilter(out, filter_);
    return true;
}

bool FolderComparator::ListPairs(const std::array<std::string, 2> &folders, EntryList &left,
                                 EntryList &right, FolderRowSink &sink)
{
    ListingJudge judge(*this, folders, sink);
    return PairEntries(left, right, PairMode::Listing, rules_, judge);
}

PairVerdict FolderComparator::CompareStatus(const FolderEntry &left, const FolderEntry &right) const
{
    PairVerdict verdict;
    if (settings_.compareAttribs) {
        // A set bit is greater than a clear one, so the mark goes to the side that has the
        // attribute: hidden on the left alone sets MarkHidden on the left.
        for (const auto &[attribute, mark] :
             {std::pair{AttrHidden, MarkHidden}, std::pair{AttrReadOnly, MarkReadOnly}}) {
            // The operator |= evaluates its right side even after a difference, so later tests
            // still set their marks.
            verdict.differs |= MarkGreater(left.attributes & attribute,
                                           right.attributes & attribute, mark, verdict);
        }
    }
    const bool statusKnown = left.statusKnown && right.statusKnown;
    if (settings_.compareDate && statusKnown)
        verdict.differs |= MarkGreater(left.modified, right.modified, MarkNewer, verdict);
    if (settings_.compareSize && statusKnown && !left.isFolder)
        verdict.differs |= MarkGreater(left.size, right.size, MarkLarger, verdict);
    return verdict;
}

PairVerdict FolderComparator::ComparePair(const std::array<std::string, 2> &folders,
                                          const FolderEntry &left, const FolderEntry &right)
{
    if (Cancelled())
        return {};
    // A status difference does not skip the content test below: a pair with different dates still
    // gets its content marks, at the cost of reading it.
    PairVerdict verdict = CompareStatus(left, right);
    if (left.isFolder) {
        if (settings_.compareSubfolders)
            AddContent(CompareFolderPair(folders, left, right), verdict);
    } else {
        AddContent(CompareFiles(folders, left, right), verdict);
    }
    return verdict;
}

ContentVerdict FolderComparator::CompareFiles(const std::array<std::string, 2> &folders,
                                              const FolderEntry &left,
                                              const FolderEntry &right) const
{
    if (!settings_.compareQuick && !settings_.compareFull)
        return {};
    const std::array<std::string, 2> paths = PathsOf(folders, left, right);
    // The quick test wins when both are enabled. It takes no cancel flag; the full one does.
    if (settings_.compareQuick)
        return QuickContentCompare(paths[0], paths[1]);
    return FullContentCompare(paths[0], paths[1], comparison_, cancel_);
}

ContentVerdict FolderComparator::CompareFolderPair(const std::array<std::string, 2> &folders,
                                                   const FolderEntry &left,
                                                   const FolderEntry &right)
{
    // A link can lead back to a folder above it, and following it could keep the walk from ending.
    if (left.isLink || right.isLink)
        return {};
    const std::array<std::string, 2> paths = PathsOf(folders, left, right);
    return FoldersDiffer(paths[0], paths[1]);
}

void FolderComparator::OpenLevel(Level &level)
{
    // Both sides are scanned even if the first fails, so that each gets its own unreadable flag.
    std::array<EntryList, 2> entries;
    for (int i = 0; i < 2; ++i)
        level.verdict.unreadable[i] = !ScanSide(level.folders[i], entries[i]);
    // Pairing must not run here: the list of a failed scan is empty and would make the other
    // side's entries look one-sided.
    if (level.verdict.AnyUnreadable()) {
        level.verdict.differs = true;
        return;
    }
    QuickJudge judge(*this, level);
    level.verdict.differs = PairEntries(entries[0], entries[1], PairMode::Quick, rules_, judge);
}

ContentVerdict FolderComparator::FoldersDiffer(const std::string &left, const std::string &right)
{
    if (Cancelled())
        return {};
    if (const ContentVerdict *known = Remembered({left, right}))
        return *known;
    // Depth first: a level is decided when one of its pairs differs (then
    // so do all levels above it) or when every subfolder pair below it has
    // been walked without a difference.
    std::vector<Level> stack(1);
    stack[0].folders = {left, right};
    OpenLevel(stack[0]);
    for (;;) {
        if (Cancelled())
            return {}; // an answer cut short is no verdict
        // The reference holds for this pass only, since push_back may relocate the levels and
        // pop_back destroys this one. That is why the verdict is copied before the pop.
        Level &top = stack.back();
        // Say A holds the subfolder pairs B and C, undecided at first. B is opened and popped,
        // then C, then A. If B differs, A is popped right after it and C is not opened.
        if (!top.verdict.differs && top.next < top.below.size()) {
            Level below;
            below.folders = std::move(top.below[top.next++]);
            OpenLevel(below);
            stack.push_back(std::move(below));
            continue;
        }
        const ContentVerdict verdict = top.verdict;
        Remember(top.folders, verdict);
        stack.pop_back();
        if (stack.empty())
            return verdict;
        // Only `differs` moves up, not the unreadable flags. A folder that cannot be listed two
        // levels down therefore shows as MarkContent on both sides of the listed row.
        stack.back().verdict.differs |= verdict.differs;
    }
}

// The pointer leads into verdicts_. It survives later insertions, as an unordered_map does not
// move its elements and nothing here erases them.
const ContentVerdict *FolderComparator::Remembered(const std::array<std::string, 2> &folders) const
{
    if (!remember_)
        return nullptr;
    const auto known = verdicts_.find(VerdictKey(folders));
    return known != verdicts_.end() ? &known->second : nullptr;
}

void FolderComparator::Remember(const std::array<std::string, 2> &folders,
                                const ContentVerdict &verdict)
{
    // emplace leaves an answer already stored for the pair untouched.
    if (remember_)
        verdicts_.emplace(VerdictKey(folders), verdict);
}

// Rules not set here keep the defaults of PairingRules.
PairingRules PairingRulesFor(const FolderSettings &settings)
{
    PairingRules rules;
    rules.compareMissing = settings.compareMissing;
    rules.ignoreNameCase = settings.ignoreNameCase;
    return rules;
}

} // namespace lmx
