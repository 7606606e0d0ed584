// The comparison of one level of two folders.
#pragma once

#include "src/engine/folder/FolderComparator.h"
#include "src/engine/folder/FolderItem.h"
#include "src/engine/folder/FolderSettings.h"
#include "src/engine/job/ComparisonJob.h"

namespace lmx {

// Lists the top level of two folders, side by side: one row per name found
// on either side (after the name filter), each pair judged by the
// comparator, sorted folders first, then by name ignoring case.  Deeper
// levels are read only to judge subfolder pairs.  Runs on its worker (see
// ComparisonJob); the rows belong to the receiver afterwards.
class FolderComparisonJob : public ComparisonJob
{
public:
    FolderComparisonJob(const rare::String &leftFolder, const rare::String &rightFolder,
                        const ComparisonSettings &settings, const FolderSettings &folderSettings);

    // 0, or 300 / 302 when the left / right folder is missing or cannot be
    // listed (a folder that exists but cannot be read would otherwise show
    // every entry of the other side as one-sided, inviting copies and
    // deletions on a false picture).  The cancel request is seen between
    // entries (no test runs once it is made); then Cancelled and no rows.
    ResultCode Run() override;
    // Lists the level with a comparator of the caller's (the recursive
    // report shares one across levels).  Answers as Run.
    ResultCode RunWith(FolderComparator &comparator);

    void SwapSides() override;

    const FolderSettings &Folder() const { return folderSettings_; }
    FolderItem *FolderItemAt(int index) const { return static_cast<FolderItem *>(ItemAt(index)); }
    // The path of the entry that `row` shows on `side` (its folder joined with
    // EntryName), for the comparison that opening the row starts: the very
    // entry, whatever bytes its name holds.  Empty where the side shows none.
    rare::String EntryPath(const FolderItem &row, int side) const;

private:
    ResultCode RunWith(FolderComparator &comparator, const std::array<std::string, 2> &folders);

    FolderSettings folderSettings_;
};

// Rows sorted folders first, then by the shown name (the right name of a
// RightOnly row, the left name otherwise) under the locale's collation
// ignoring case; names equal but for case in code-unit order.
void SortFolderRows(std::vector<std::unique_ptr<ResultItem>> &items);

} // namespace lmx
