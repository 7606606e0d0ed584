#include "src/engine/edit/SaveSide.h"

#include "rare/AtomicFile.h"

#include <string>

namespace lmx {

namespace {

// Lines are gathered into chunks of this size, so that a file of short lines
// costs a few large writes instead of one system call per line.
constexpr std::size_t ChunkSize = 256 * 1024;

} // namespace

namespace {

bool ShowsLine(const TextComparisonJob &job, int side, int row)
{
    const std::optional<std::string_view> text = job.GetRowText(side, row);
    return text && !text->empty();
}

ResultCode Failed(const rare::AtomicFile &file, std::string *error)
{
    if (error)
        *error = file.Error();
    return ResultCode::SaveFailed;
}

} // namespace

ResultCode SaveSide(const TextComparisonJob &job, int side, const rare::String &path,
                    std::string *error, rare::FileStamp *stamp)
{
    rare::AtomicFile file;
    if (!file.Open(path.ToUtf8()))
        return Failed(file, error); // reported: "could not open '%s'"
    // The last row that shows a line on the side: a line without a line end
    // (the last line of a file without a final line feed) needs one only
    // when another line of the side follows it, so an unedited end stays
    // as it was.
    int last = job.ItemCount() - 1;
    while (last >= 0 && !ShowsLine(job, side, last))
        --last;
    std::string chunk;
    chunk.reserve(ChunkSize);
    bool written = true;
    for (int row = 0; row <= last && written; ++row) {
        const std::optional<std::string_view> text = job.GetRowText(side, row);
        if (!text || text->empty())
            continue;
        chunk.append(*text);
        if (text->back() != '\n' && row != last)
            chunk.push_back('\n');
        if (chunk.size() >= ChunkSize) {
            written = file.Write(chunk);
            chunk.clear();
        }
    }
    if (written)
        file.Write(chunk);
    // A failed write is reported by the commit ("write error saving '%s'
    // (%s)"), which then removes the temporary file and keeps the old one.
    if (!file.Commit())
        return Failed(file, error);
    if (stamp)
        *stamp = file.Written();
    return ResultCode::Done;
}

} // namespace lmx
