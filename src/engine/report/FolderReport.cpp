/*
 * Writes a finished folder comparison as an HTML page, one table row per result row, and on
 * request goes on into the differing subfolders. WriteFolderReport opens the output, writes the
 * head, lets a FolderReportWriter append the rows, and closes the output last. Deeper levels are
 * not in the job handed in: each is compared when the walk reaches it and freed when the walk
 * leaves it. Everything is appended to one HtmlOutput, so the order of calls is the order on the
 * page.
 */
#include "src/engine/report/FolderReport.h"

#include "rare/FileSystem.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/folder/FolderComparisonJob.h"
#include "src/engine/report/HtmlOutput.h"
#include "src/engine/report/HtmlReport.h"

#include <memory>
#include <vector>

namespace lmx {

namespace {

// Holds references only, so the output, comparator and options must outlive it.
class FolderReportWriter
{
public:
    FolderReportWriter(HtmlOutput &out, FolderComparator &comparator,
                       const FolderReportOptions &options)
        : out_(out)
        , comparator_(comparator)
        , options_(options)
    {}

    // The rows of the top level; then, when recursive, the levels below its
    // differing subfolders, depth first.
    void WriteTree(const FolderComparisonJob &top)
    {
        WriteRows(top);
        if (!options_.recursive)
            return;
        // A stack of our own: a tree may be deeper than calls could go.
        std::vector<Level> stack;
        // The top job is borrowed, so `owned` stays null. With differing folders a and b at the
        // top and c inside a, the tables follow as a, c, b.
        stack.push_back({&top, nullptr, {}, 0});
        while (!stack.empty()) {
            // Fetched anew each round, because the push_back below may move the levels and leave
            // an older reference dangling.
            Level &level = stack.back();
            const FolderItem *row = NextDifferingFolder(level);
            if (row == nullptr) {
                stack.pop_back();
                continue;
            }
            Level below = OpenSubfolder(level, *row);
            if (!below.job)
                continue; // a link, or gone or unreadable since the level above was listed
            WriteHead(below.relative);
            WriteRows(*below.job);
            // The move hands over `owned` but leaves the job itself in place on the heap, so the
            // plain `job` pointer stays valid.
            stack.push_back(std::move(below));
        }
    }

private:
    // A listed level: its job (owned below the top), its path below the
    // compared folders (empty at the top) and the next row to look at for
    // subfolders.
    struct Level
    {
        const FolderComparisonJob *job;
        std::unique_ptr<FolderComparisonJob> owned;
        rare::String relative;
        int next;
    };

    static const FolderItem *NextDifferingFolder(Level &level)
    {
        while (level.next < level.job->ItemCount()) {
            // `next` advances before the row is tested, so the search resumes behind this row once
            // the deeper level is popped.
            const FolderItem &row = *level.job->FolderItemAt(level.next++);
            if (row.kind == RowKind::Different && row.isFolder)
                return &row;
        }
        return nullptr;
    }

    // Compares the pair on the calling thread. A level with a null job means "do not enter"; the
    // caller tests it before writing a heading, so a skipped folder leaves none.
    Level OpenSubfolder(const Level &parent, const FolderItem &row)
    {
        Level below{nullptr, nullptr, rare::JoinPath(parent.relative, row.names[LeftSide]), 0};
        const rare::String left = parent.job->EntryPath(row, LeftSide);
        const rare::String right = parent.job->EntryPath(row, RightSide);
        if (rare::IsSymbolicLink(left) || rare::IsSymbolicLink(right))
            return below;
        auto job = std::make_unique<FolderComparisonJob>(left, right, parent.job->Settings(),
                                                         parent.job->Folder());
        if (job->RunWith(comparator_) != ResultCode::Done)
            return below;
        below.owned = std::move(job);
        below.job = below.owned.get();
        return below;
    }

    void WriteHead(const rare::String &relative)
    {
        // Ends the table before it, so one must be open here; the new one stays open for the rows
        // that follow.
        out_.Append("</TABLE>\n<BR>\n<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" "
                    "WIDTH=\"100%\">\n<TR><TD COLSPAN=\"2\"><B>");
        out_.AppendEscaped(relative);
        out_.Append("</B></TD></TR>\n");
    }

    void WriteRows(const FolderComparisonJob &job)
    {
        for (int i = 0; i < job.ItemCount(); ++i)
            WriteRow(*job.FolderItemAt(i));
    }

    void WriteRow(const FolderItem &row)
    {
        out_.Append("<TR>");
        for (const int side : {LeftSide, RightSide}) {
            out_.Append("<TD WIDTH=\"50%\" BGCOLOR=\"");
            out_.AppendColour(options_.colours.CellColour(side, row.kind));
            out_.Append("\">");
            const rare::String &name = row.EntryName(side);
            // A side without a name to show still gets a cell, which keeps the row at two columns.
            if (name.IsEmpty() || (row.flags[side] & RowFlag::Removed)) {
                out_.Append("&nbsp;");
            } else {
                out_.AppendEscaped(name);
                if (row.isFolder)
                    out_.Append('/');
                if (row.kind == RowKind::Different) {
                    const rare::String note = DifferenceNote(row, side);
                    if (!note.IsEmpty()) {
                        out_.Append(" <SMALL>");
                        out_.AppendEscaped(note);
                        out_.Append("</SMALL>");
                    }
                }
            }
            out_.Append("</TD>");
        }
        out_.Append("</TR>\n");
    }

    HtmlOutput &out_;
    FolderComparator &comparator_;
    const FolderReportOptions &options_;
};

} // namespace

rare::String DifferenceNote(const FolderItem &row, int side)
{
    const std::uint8_t own = row.marks[side];
    // RightSide - side turns 0 into 2 and 2 into 0, so `side` must not be the merge side.
    const std::uint8_t other = row.marks[RightSide - side];
    // Six is the most: newer and older share one part, as do larger and smaller.
    int parts[6];
    int count = 0;
    if (own & MarkHidden)
        parts[count++] = StrNoteHidden;
    if (own & MarkReadOnly)
        parts[count++] = StrNoteReadOnly;
    // "Older" is derived from the other side's mark. A read-only entry whose counterpart is newer
    // gets two parts, joined as "(read-only, older)".
    if (own & MarkNewer)
        parts[count++] = StrNoteNewer;
    else if (other & MarkNewer)
        parts[count++] = StrNoteOlder;
    if (own & MarkLarger)
        parts[count++] = StrNoteLarger;
    else if (other & MarkLarger)
        parts[count++] = StrNoteSmaller;
    if (own & MarkContent)
        parts[count++] = StrNoteContent;
    if (own & MarkUnreadable)
        parts[count++] = StrNoteUnreadable;
    rare::String note;
    for (int i = 0; i < count; ++i) {
        note.Append(i == 0 ? u"(" : u", ");
        note.Append(rare::LoadResString(parts[i]));
    }
    if (count > 0)
        note.Append(u')');
    return note;
}

bool WriteFolderReport(const FolderComparisonJob &job, FolderComparator &comparator,
                       const rare::String &output, const FolderReportOptions &options,
                       std::string *error)
{
    HtmlOutput out;
    bool written = out.Open(output.ToUtf8());
    if (written) {
        // The count is of blocks at the top level, not of rows: the kinds Different, Different,
        // LeftOnly make 2.
        WriteReportHead(out, job.paths[LeftSide], job.paths[RightSide], job.CountDifferences(),
                        options.time);
        FolderReportWriter(out, comparator, options).WriteTree(job);
        WriteReportEnd(out);
        // The stop request is tested first: once it is made, Close is not called and the result is
        // false.
        written = !Stopped(options.stop) && out.Close();
    }
    if (!written && error)
        *error = out.Error();
    return written;
}

} // namespace lmx
