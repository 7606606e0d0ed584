/*
 * Turns a finished text comparison into an HTML page by choosing rows, rendering them and writing
 * them out in page order. WriteReport opens an HtmlOutput, writes the head, has TextReportWriter
 * write the rows, then writes the end and closes the output, which is what puts the page in place
 * of its target. The writer first reduces the layout to chunks of rows, then regroups these into
 * pieces that RenderInOrder renders on one or more threads and hands back in order. Those threads
 * share the job, the options and the prepared row markup, which therefore must not change while a
 * body is being written.
 */
#include "src/engine/report/HtmlReport.h"

#include "rare/Resources.h"
#include "src/engine/report/HtmlOutput.h"
#include "src/engine/report/OrderedRenderer.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/text/TextComparisonJob.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace lmx {

namespace {

// String ids of the head's caption.
constexpr int CountTextId = 2013;
constexpr int DifferenceSingularId = 2015;
constexpr int DifferencePluralId = 2016;
constexpr int DateTextId = 2129;

// Sizes the markup tables that WriteRow indexes with row.kind unchecked, so the values of RowKind
// have to stay within 0 to 4 or this has to grow with them.
constexpr int RowKindCount = 5;

// Context rows shown before and after a run of differences.
constexpr int ContextRows = 3;

constexpr char Nbsp[] = "&nbsp;";
constexpr std::string_view CellEnd = "</CODE></TD>";
constexpr std::string_view RowEnd = "</CODE></TD></TR>\n";

// Counts the digits by dividing by ten until one is left: 250 becomes 25, then 2, which gives 3.
// Zero counts as one digit.
int DigitCount(unsigned long value)
{
    int digits = 1;
    while (value >= 10)
        value /= 10, ++digits;
    return digits;
}

// A run of rows of the page, under a chunk head (with the line numbers of
// its first row) or not.
struct Chunk
{
    // Zero-based rows with both ends included, so a chunk holds last - first + 1 rows; 7 to 14 is
    // eight rows.
    int first = 0;
    int last = 0;
    bool head = false;
};

// Rows rendered together on one thread: enough to make the hand-over cheap,
// few enough that every thread has several pieces of a short page.  A
// chunk head counts as a row.
constexpr int MaxPieceRows = 4096;
constexpr int MinPieceRows = 256;
constexpr int PiecesPerThread = 4;
// Pages with fewer rows are made on the calling thread alone.
constexpr int ParallelRows = 2048;

// Writes the rows of one job in the page's table.  Rendering only reads the
// job and the options, so pieces of the page are made on several threads.
class TextReportWriter
{
public:
    // Keeps references to the job and the options, so both must outlive the writer. The number
    // width is that of the highest row number: 1200 rows give 4.
    TextReportWriter(const TextComparisonJob &job, const ReportOptions &options)
        : job_(job)
        , options_(options)
        , numberWidth_(job.ItemCount() == 0 ? 0 : DigitCount(job.ItemCount()))
    {
        // A row is the same markup for its kind around its two numbers and
        // lines: made once, in three pieces.
        for (int kind = 0; kind < RowKindCount; ++kind) {
            rowStart_[kind] = "<TR>";
            // The middle piece closes the left cell before it opens the right one; RowEnd closes
            // the right cell and the row.
            rowMiddle_[kind] = CellEnd;
            for (int side : {LeftSide, RightSide}) {
                std::string &piece = side == LeftSide ? rowStart_[kind] : rowMiddle_[kind];
                piece += "<TD VALIGN=\"top\" BGCOLOR=\"";
                AppendHtmlColour(piece,
                                 options.colours.CellColour(side, static_cast<RowKind>(kind)));
                piece += "\"><CODE>";
            }
        }
    }

    // Expects the page head to be in `out` already, with its table open. A job without rows gives
    // no chunks and so adds nothing to the page.
    void WriteBody(HtmlOutput &out, ReportLayout layout) const
    {
        const std::vector<Chunk> chunks = Chunks(layout);
        int rows = 0;
        for (const Chunk &chunk : chunks)
            rows += chunk.last - chunk.first + 1 + chunk.head;
        const int threads = rows >= ParallelRows ? RenderThreads() : 1;
        // With 10000 rows on 4 threads this is 10000 / 16 = 625 rows a piece; 200 rows on one
        // thread would give 50 and are raised to 256.
        const int pieceRows =
            std::clamp(rows / (threads * PiecesPerThread), MinPieceRows, MaxPieceRows);
        // Pieces of about pieceRows rows; a long chunk is split, its head
        // going with its first piece.
        std::vector<std::vector<Chunk>> pieces(1);
        // Carries over from chunk to chunk, so that many short chunks share a piece instead of
        // each becoming one.
        int inPiece = 0;
        for (const Chunk &chunk : chunks) {
            inPiece += chunk.head;
            // With pieceRows at 256, a chunk of rows 0 to 599 is cut into 0-255, 256-511 and
            // 512-599. Only the part that begins at chunk.first keeps the head, otherwise the head
            // would appear again in the middle of the chunk.
            for (int first = chunk.first; first <= chunk.last; first += pieceRows) {
                const int last = std::min(chunk.last, first + pieceRows - 1);
                pieces.back().push_back({first, last, chunk.head && first == chunk.first});
                inPiece += last - first + 1;
                // Tested only after a part was added, so a piece can exceed pieceRows: 255 rows, a
                // head and a part of 256 make 512. When the last part fills its piece, an empty
                // piece is left at the end, which renders to nothing.
                if (inPiece >= pieceRows) {
                    inPiece = 0;
                    pieces.emplace_back();
                }
            }
        }
        // The first function runs on several threads at once and may write only to its own `page`;
        // the second is called for one piece at a time, in page order. Capturing locals by
        // reference works because RenderInOrder waits for its helpers before it returns.
        RenderInOrder(
            static_cast<int>(pieces.size()), threads,
            [&](int piece, PageBuffer &page) {
                for (const Chunk &chunk : pieces[static_cast<std::size_t>(piece)]) {
                    if (chunk.head)
                        WriteChunkHead(page, chunk.first);
                    for (int row = chunk.first; row <= chunk.last; ++row)
                        WriteRow(page, row);
                }
            },
            [&](PageBuffer &page) { out.AppendPage(page); });
    }

private:
    std::vector<Chunk> Chunks(ReportLayout layout) const
    {
        std::vector<Chunk> chunks;
        switch (layout) {
        case ReportLayout::All:
            if (job_.ItemCount() > 0)
                chunks.push_back({0, job_.ItemCount() - 1, false});
            break;
        case ReportLayout::Differences:
            // Steps from block to block, the first item deciding for the whole block. Each
            // difference block becomes a chunk of its own, so two that adjoin get a head each,
            // unlike in the context layout.
            for (int row = 0; row < job_.ItemCount();) {
                const BlockExtent block = job_.BlockExtentAt(row);
                if (IsDifference(*block.firstItem))
                    chunks.push_back(
                        {static_cast<int>(block.first), static_cast<int>(block.last), true});
                row = static_cast<int>(block.last) + 1;
            }
            break;
        case ReportLayout::Context:
            ContextChunks(chunks);
            break;
        }
        return chunks;
    }

    // A chunk runs from ContextRows rows before a run of differences to
    // ContextRows rows after it; unchanged stretches shorter than twice the
    // context keep the differences around them in one chunk.
    void ContextChunks(std::vector<Chunk> &chunks) const
    {
        const int count = job_.ItemCount();
        // `start` is where the next chunk would begin, and `pending` tells whether a difference
        // was met since then. Take rows 10 and 11 as different among 20: the unchanged block 0-9
        // moves start to 7, the block 12-19 closes the chunk 7-14 and moves start to 17, and
        // nothing is pending at the end.
        int start = 0;
        bool pending = false;
        for (int row = 0; row < count;) {
            const BlockExtent block = job_.BlockExtentAt(row);
            const int first = static_cast<int>(block.first), last = static_cast<int>(block.last);
            if (IsDifference(*block.firstItem)) {
                // Only marks the chunk as wanted; start stays, so further differences join the
                // same chunk.
                pending = true;
            } else if (last - first >= 2 * ContextRows - 1) {
                // True from six unchanged rows on. With exactly six, three end this chunk and
                // three begin the next, so no row is written twice; five would make the two
                // overlap.
                if (pending)
                    chunks.push_back({start, first + ContextRows - 1, true});
                pending = false;
                start = last - (ContextRows - 1);
            }
            row = last + 1;
        }
        // The last unchanged block was too short to close the chunk, or there was none, so the
        // chunk runs to the final row.
        if (pending)
            chunks.push_back({start, count - 1, true});
    }

    // Gives the file line of the chunk's first row for each side, whatever showLineNumbers says. A
    // side without a line in that row gets an empty box, even if it has lines further down the
    // chunk.
    void WriteChunkHead(PageBuffer &out, int first) const
    {
        const TextRow &row = *job_.RowAt(first);
        for (int side : {LeftSide, RightSide}) {
            out.Append(side == LeftSide ? "<TR><TD>" : "<TD>");
            out.Append("<TABLE BORDER=\"1\" WIDTH=\"100%\"><TR>");
            if (row.LineNo(side) >= 0) {
                out.Append("<TD ALIGN=\"center\"><B>Line ");
                out.AppendUnsigned(static_cast<unsigned long>(row.LineNo(side)) + 1);
                out.Append("</B></TD>");
            } else {
                out.Append("<TD>&nbsp;</TD>");
            }
            out.Append(side == LeftSide ? "</TR></TABLE></TD>\n" : "</TR></TABLE></TD></TR>\n");
        }
    }

    void WriteRow(PageBuffer &out, int index) const
    {
        const TextRow &row = *job_.RowAt(index);
        const int kind = static_cast<int>(row.kind);
        out.Append(rowStart_[kind]);
        WriteCellText(out, index, row, LeftSide);
        out.Append(rowMiddle_[kind]);
        WriteCellText(out, index, row, RightSide);
        out.Append(RowEnd);
    }

    // What a cell holds between its start and end: the number, the line.
    void WriteCellText(PageBuffer &out, int index, const TextRow &row, int side) const
    {
        // In mode 0 both cells carry the same row number; in mode 1 each side has its own file
        // line, and a side without one is padded with blanks.
        if (options_.showLineNumbers != 2)
            WriteNumber(out, options_.showLineNumbers == 0 ? index : row.LineNo(side));
        if (const auto text = job_.RowText(row, side)) {
            // Taken after the number is written, because a later append may move the buffer's
            // storage (PageBuffer::Grow) and leave this pointer dangling.
            char *room = out.Room(EscapedLineRoom);
            out.Advance(EscapeLine(text->data(), text->size(), options_.line, room));
        } else {
            out.Append(Nbsp);
        }
    }

    // The number (zero-based, -1 for none) right-aligned in the number width
    // with "&nbsp;", then one "&nbsp;".
    void WriteNumber(PageBuffer &out, long zeroBased) const
    {
        // For width 4, a zeroBased of 6 gives three blanks, "7" and the separating blank. For -1
        // size stays 0, so four blanks and the separator keep the line text aligned and nothing is
        // read from the unset digits.
        char digits[24];
        int size = 0;
        if (zeroBased >= 0)
            size = static_cast<int>(
                std::to_chars(digits, digits + sizeof digits, zeroBased + 1).ptr - digits);
        for (int pad = size; pad < numberWidth_; ++pad)
            out.Append(Nbsp);
        out.Append(std::string_view(digits, static_cast<std::size_t>(size)));
        out.Append(Nbsp);
    }

    const TextComparisonJob &job_;
    const ReportOptions &options_;
    const int numberWidth_;
    // Per row kind: "<TR>" and the left cell's start; the left cell's end
    // and the right cell's start.
    std::array<std::string, RowKindCount> rowStart_;
    std::array<std::string, RowKindCount> rowMiddle_;
};

// Closes the outer cell that the caller has opened, since only the caller writes its width.
void AppendFileLink(HtmlOutput &out, const rare::String &path)
{
    out.Append("<TABLE BORDER=\"1\" WIDTH=\"100%\"><TR><TD ALIGN=\"center\"><A HREF=\"");
    out.AppendFileUrl(path);
    out.Append("\">");
    out.AppendEscaped(path);
    out.Append("</A></TD></TR></TABLE></TD>");
}

// The options are a temporary that lives until WriteReport has returned, which is long enough for
// the references kept to them. All layouts go to the same path, so an export replaces the one
// before it.
bool WriteReportToSetting(ReportLayout layout, const TextComparisonJob &job,
                          const rare::String &leftPath, const rare::String &rightPath,
                          const AppSettings &settings, std::string *error)
{
    return WriteReport(layout, job, leftPath, rightPath, settings.ExportResults(),
                       ReportOptionsFrom(settings, TheColours()), error);
}

} // namespace

rare::String DifferenceCountText(int differenceCount)
{
    rare::String count;
    rare::FormatInt(count, differenceCount);
    // Only a count of exactly 1 takes the singular; 0 takes the plural.
    return rare::LoadResStringFormatted(
        CountTextId, count,
        rare::LoadResString(differenceCount == 1 ? DifferenceSingularId : DifferencePluralId));
}

rare::String ReportDateText(rare::TimeValue time)
{
    rare::String date, clock;
    rare::FormatDateTime(date, time, 5);
    rare::FormatDateTime(clock, time, 2);
    return rare::LoadResStringFormatted(DateTextId, date, clock);
}

// Leaves the table and the body open for the rows; WriteReportEnd closes them, so the two belong
// together around the rows.
void WriteReportHead(HtmlOutput &out, const rare::String &leftPath, const rare::String &rightPath,
                     int differenceCount, rare::TimeValue time)
{
    out.Append("<HTML>\n<HEAD>\n"
               "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
               "<TITLE>");
    out.AppendEscaped(leftPath);
    out.Append(", ");
    out.AppendEscaped(rightPath);
    out.Append("</TITLE>\n</HEAD>\n"
               "<BODY BGCOLOR=\"#FFFFFF\">\n"
               "<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\">\n"
               "<TR><TD ALIGN=\"center\" COLSPAN=\"2\"><B>");
    out.AppendEscaped(DifferenceCountText(differenceCount));
    out.Append("</B> (");
    out.AppendEscaped(ReportDateText(time != 0 ? time : rare::Now()));
    out.Append(")</TD></TR>\n\n<TR><TD WIDTH=\"50%\">");
    AppendFileLink(out, leftPath);
    out.Append("\n<TD WIDTH=\"50%\">");
    AppendFileLink(out, rightPath);
    out.Append("</TR>\n\n");
}

void WriteReportEnd(HtmlOutput &out)
{
    out.Append("</TABLE>\n</BODY>\n</HTML>\n");
}

// Leaves time, differenceCount and stop at their defaults: the page is dated now, the differences
// are counted from the job, and no stop request is watched.
ReportOptions ReportOptionsFrom(const AppSettings &settings, const Colours &colours)
{
    ReportOptions options;
    options.showLineNumbers = settings.ShowLineNumbers();
    options.line.tabStop = settings.TabStop();
    options.line.showWhiteSpace = settings.ShowWhiteSpace();
    options.colours = colours;
    return options;
}

bool WriteReport(ReportLayout layout, const TextComparisonJob &job, const rare::String &leftPath,
                 const rare::String &rightPath, const rare::String &output,
                 const ReportOptions &options, std::string *error)
{
    HtmlOutput out;
    bool written = out.Open(output.ToUtf8());
    if (written) {
        // Counts the differences of the whole comparison, whichever rows the layout shows.
        const int count =
            options.differenceCount >= 0 ? options.differenceCount : job.CountDifferences();
        WriteReportHead(out, leftPath, rightPath, count, options.time);
        TextReportWriter(job, options).WriteBody(out, layout);
        WriteReportEnd(out);
        // The stop request is tested first because Close would replace the target; without Close,
        // the destructor of `out` drops the page.
        written = !Stopped(options.stop) && out.Close();
    }
    if (!written && error)
        *error = out.Error();
    return written;
}

bool WriteReportAll(const TextComparisonJob &job, const rare::String &leftPath,
                    const rare::String &rightPath, const AppSettings &settings, std::string *error)
{
    return WriteReportToSetting(ReportLayout::All, job, leftPath, rightPath, settings, error);
}

bool WriteReportDifferences(const TextComparisonJob &job, const rare::String &leftPath,
                            const rare::String &rightPath, const AppSettings &settings,
                            std::string *error)
{
    return WriteReportToSetting(ReportLayout::Differences, job, leftPath, rightPath, settings,
                                error);
}

bool WriteReportContext(const TextComparisonJob &job, const rare::String &leftPath,
                        const rare::String &rightPath, const AppSettings &settings,
                        std::string *error)
{
    return WriteReportToSetting(ReportLayout::Context, job, leftPath, rightPath, settings, error);
}

} // namespace lmx
