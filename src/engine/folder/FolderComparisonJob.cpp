/*
 * Compares two folders and leaves the outcome in `items` as sorted rows. Run ties a comparator to
 * the job's cancel request; the RunWith overloads then check the paths, scan both sides and let
 * ListPairs feed a RowBuilder, which appends one row per callback. Sorting comes last, and a
 * cancelled run drops its rows instead. Afterwards the rows and `paths` belong together: EntryPath
 * joins them and SwapSides exchanges both.
 */
#include "src/engine/folder/FolderComparisonJob.h"

#include "rare/FileSystem.h"
#include "rare/Locale.h"

#include <algorithm>

namespace lmx {

namespace {

// Turns the pairs and one-sided entries of the top level into rows.
class RowBuilder : public FolderRowSink
{
public:
    RowBuilder(FolderComparisonJob &job, const std::array<std::string, 2> &folders)
        : job_(job)
        , folders_(folders)
    {}

    void AddPair(const FolderEntry &left, const FolderEntry &right,
                 const PairVerdict &verdict) override
    {
        // The row is created from the left entry, so a pair's icon comes from the left file even
        // where the right name is spelled differently.
        FolderItem &item =
            Add(verdict.differs ? RowKind::Different : RowKind::Same, LeftSide, left);
        item.names[RightSide] = right.name;
        item.marks = verdict.marks;
    }

    void AddOneSided(int side, const FolderEntry &entry) override
    {
        FolderItem &item =
            Add(side == LeftSide ? RowKind::LeftOnly : RowKind::RightOnly, side, entry);
        // A one-sided row has no comparison result, so its marks hold the entry's own attributes.
        item.marks[side] = entry.attributes;
    }

private:
    // A new row with `entry` on `side`, its icon taken from that side.
    FolderItem &Add(RowKind kind, int side, const FolderEntry &entry)
    {
        auto item = std::make_unique<FolderItem>(kind);
        item->names[side] = entry.name;
        item->isFolder = entry.isFolder;
        if (entry.isFolder) {
            item->icon = IconKeyFor(true, {});
        } else {
            // `folders_` has two elements while sides are numbered 0 and 2, so a side cannot index
            // it directly.
            const std::string path =
                JoinPath(folders_[side == LeftSide ? 0 : 1], entry.name.ToUtf8());
            item->icon = IconKeyFor(false, rare::String(path));
        }
        // Taken before the move; the item stays where it is on the heap, so the reference remains
        // valid when `items` grows.
        FolderItem &added = *item;
        job_.items.push_back(std::move(item));
        return added;
    }

    FolderComparisonJob &job_;
    const std::array<std::string, 2> &folders_;
};

} // namespace

FolderComparisonJob::FolderComparisonJob(const rare::String &leftFolder,
                                         const rare::String &rightFolder,
                                         const ComparisonSettings &settings,
                                         const FolderSettings &folderSettings)
    : ComparisonJob(settings)
    , folderSettings_(folderSettings)
{
    paths[LeftSide] = leftFolder;
    paths[RightSide] = rightFolder;
}

ResultCode FolderComparisonJob::Run()
{
    FolderComparator comparator(folderSettings_, Settings());
    // Has to precede RunWith, or the comparator would not notice a cancel and would test the
    // remaining pairs in full.
    comparator.SetCancel(CancelRequest().get());
    return RunWith(comparator);
}

ResultCode FolderComparisonJob::RunWith(FolderComparator &comparator)
{
    // A folder that is missing and one that cannot be listed fail alike; the
    // left side is named first when both fail.
    if (paths[LeftSide].IsEmpty())
        return ResultCode::LeftFolderMissing;
    if (paths[RightSide].IsEmpty())
        return ResultCode::RightFolderMissing;
    return RunWith(comparator, {paths[LeftSide].ToUtf8(), paths[RightSide].ToUtf8()});
}

ResultCode FolderComparisonJob::RunWith(FolderComparator &comparator,
                                        const std::array<std::string, 2> &folders)
{
    std::array<EntryList, 2> entries;
    if (!comparator.ScanSide(folders[0], entries[0]))
        return ResultCode::LeftFolderMissing;
    if (!comparator.ScanSide(folders[1], entries[1]))
        return ResultCode::RightFolderMissing;
    const std::size_t larger = std::max(entries[0].size(), entries[1].size());
    const std::size_t smaller = std::min(entries[0].size(), entries[1].size());
    // An estimate between full overlap and none: 100 and 40 entries reserve 110 rows. With no
    // names in common there can be 140, and the vector then grows.
    items.reserve(larger + smaller / 4);
    RowBuilder builder(*this, folders);
    comparator.ListPairs(folders, entries[0], entries[1], builder);
    // After a cancel the remaining pairs were judged the same untested, so the rows cannot be
    // kept.
    if (CancelRequested()) {
        items.clear();
        return ResultCode::Cancelled;
    }
    SortFolderRows(items);
    return ResultCode::Done;
}

rare::String FolderComparisonJob::EntryPath(const FolderItem &row, int side) const
{
    // A side without the entry has an empty name; joined, it would give the compared folder
    // itself.
    const rare::String &name = row.EntryName(side);
    return name.IsEmpty() ? rare::String() : rare::JoinPath(paths[side], name);
}

void FolderComparisonJob::SwapSides()
{
    for (auto &item : items)
        static_cast<FolderItem &>(*item).SwapSides();
    // Rows and paths must change together, or EntryPath would join names to the wrong folder. The
    // row order stays as it was.
    std::swap(paths[LeftSide], paths[RightSide]);
}

namespace {

const rare::String &ShownName(const ResultItem &item)
{
    const auto &row = static_cast<const FolderItem &>(item);
    // A right-only row has no left name; other rows are sorted by their left one.
    return row.names[row.kind == RowKind::RightOnly ? RightSide : LeftSide];
}

} // namespace

void SortFolderRows(std::vector<std::unique_ptr<ResultItem>> &items)
{
    // Collation keys made once per row, where the collation would convert
    // both names at each of n log n comparisons.
    struct Keyed
    {
        std::wstring key;
        std::unique_ptr<ResultItem> item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (auto &item : items) {
        // Braced initializers run left to right, so the key is made before the item is moved away.
        keyed.push_back({rare::CollationKeyNoCase(ShownName(*item)), std::move(item)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        const auto folderA = static_cast<const FolderItem &>(*a.item).isFolder;
        const auto folderB = static_cast<const FolderItem &>(*b.item).isFolder;
        if (folderA != folderB)
            return folderA > folderB;
        if (a.key != b.key)
            return a.key < b.key;
        // Names equal but for case: code-unit order, so the list does not
        // change from one run to the next.
        return ShownName(*a.item).View() < ShownName(*b.item).View();
    });
    // The loop above emptied the slots of `items` but kept their number, so each sorted row has a
    // place.
    for (std::size_t i = 0; i < keyed.size(); ++i)
        items[i] = std::move(keyed[i].item);
}

} // namespace lmx
