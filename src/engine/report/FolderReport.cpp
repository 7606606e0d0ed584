#include "src/engine/report/FolderReport.h"

#include "rare/FileSystem.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/folder/FolderComparisonJob.h"
#include "src/engine/report/HtmlOutput.h"
#include "src/engine/report/HtmlReport.h"

namespace lmx {

namespace {

class FolderReportWriter
{
public:
    FolderReportWriter(HtmlOutput &out, FolderComparator &comparator,
                       const FolderReportOptions &options)
        : out_(out)
        , comparator_(comparator)
        , options_(options)
    {}

    // The rows of one level; then, when recursive, the levels below its
    // differing subfolders.  `relative` is the level's path below the
    // compared folders (empty at the top).
    void WriteLevel(const FolderComparisonJob &job, const rare::String &relative)
    {
        for (int i = 0; i < job.ItemCount(); ++i)
            WriteRow(*job.FolderItemAt(i));
        if (!options_.recursive)
            return;
        for (int i = 0; i < job.ItemCount(); ++i) {
            const FolderItem &row = *job.FolderItemAt(i);
            if (row.kind == RowKind::Different && row.isFolder)
                WriteSubfolder(job, row, relative);
        }
    }

private:
    void WriteSubfolder(const FolderComparisonJob &parent, const FolderItem &row,
                        const rare::String &relative)
    {
        const rare::String left = parent.EntryPath(row, LeftSide);
        const rare::String right = parent.EntryPath(row, RightSide);
        if (rare::IsSymbolicLink(left) || rare::IsSymbolicLink(right))
            return;
        const rare::String path = rare::JoinPath(relative, row.names[LeftSide]);
        FolderComparisonJob job(left, right, parent.Settings(), parent.Folder());
        if (job.RunWith(comparator_) != ResultCode::Done)
            return; // gone or unreadable since the level above was listed
        out_.Append("</TABLE>\n<BR>\n<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" "
                    "WIDTH=\"100%\">\n<TR><TD COLSPAN=\"2\"><B>");
        out_.AppendEscaped(path);
        out_.Append("</B></TD></TR>\n");
        WriteLevel(job, path);
    }

    void WriteRow(const FolderItem &row)
    {
        out_.Append("<TR>");
        for (const int side : {LeftSide, RightSide}) {
            out_.Append("<TD WIDTH=\"50%\" BGCOLOR=\"");
            out_.AppendColour(options_.colours.CellColour(side, row.kind));
            out_.Append("\">");
            const rare::String &name = row.EntryName(side);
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
    const std::uint8_t other = row.marks[RightSide - side];
    int parts[5];
    int count = 0;
    if (own & MarkHidden)
        parts[count++] = StrNoteHidden;
    if (own & MarkReadOnly)
        parts[count++] = StrNoteReadOnly;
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
        WriteReportHead(out, job.paths[LeftSide], job.paths[RightSide], job.CountDifferences(),
                        options.time);
        FolderReportWriter(out, comparator, options).WriteLevel(job, {});
        WriteReportEnd(out);
        written = out.Close();
    }
    if (!written && error)
        *error = out.Error();
    return written;
}

} // namespace lmx
