// Writing an HTML page: a buffered, whole-file-or-nothing output with the
// escaping rules that every report of the system shares.
//
// Pages are UTF-8 with LF line breaks.  Texts taken from outside (paths,
// file lines) are always escaped, so that a file named "<script>" stays text,
// and links to files are written as file:// URLs with the path's bytes
// percent-encoded, so that a link reaches the very file even where the name
// is not valid UTF-8 and the page shows it with U+FFFD.  The page replaces
// its target only when all of it was written (rare::AtomicFile), so an
// existing page is never left half-written.
#pragma once

#include "rare/AtomicFile.h"
#include "rare/CancelFlag.h"
#include "rare/String.h"
#include "src/engine/report/OrderedRenderer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lmx {

// Appends `text` (UTF-8) with "&", "<", ">" and '"' written as entities.
void AppendHtmlEscaped(std::string &out, std::string_view text);
// Appends "#RRGGBB" for a colour held as 0x00BBGGRR.
void AppendHtmlColour(std::string &out, std::uint32_t colour);
// Whether a report's stop request (null for none) has been made: its page
// is then dropped, not closed.
bool Stopped(const rare::CancelFlag *stop);

class HtmlOutput
{
public:
    HtmlOutput();
    HtmlOutput(const HtmlOutput &) = delete;
    HtmlOutput &operator=(const HtmlOutput &) = delete;
    // An output that was not closed drops what it wrote; the target stays.
    ~HtmlOutput();

    // Starts a page that will replace `target`.  Reports "could not open
    // '%s'" and answers false when the target cannot be written; Error()
    // then holds the system's text.
    bool Open(const std::string &target);

    void Append(std::string_view text);
    void Append(char c) { Room(1), buffer_.Append(c); }
    // The bytes of a page piece, written from its own storage on the
    // calling thread (once the writer thread has written what came before),
    // so that no byte of a long page is copied on its way to the file and
    // no thread waits to be woken for it; `piece` is left empty.  Whatever
    // thread calls, one at a time (RenderInOrder's consumer).
    void AppendPage(PageBuffer &piece);
    // A text or a name as a person reads it (rare::String::ToTextUtf8: a
    // name's bytes that are not UTF-8 show as U+FFFD), escaped.
    void AppendEscaped(const rare::String &text);
    // A file:// URL of the absolute path (rare::FileUrl: its bytes
    // percent-encoded).
    void AppendFileUrl(const rare::String &path);
    void AppendColour(std::uint32_t colour);
    void AppendUnsigned(unsigned long value);
    // Fast path for long pieces: room for at least `size` bytes at the end of
    // the buffer, to be followed by Advance with the end of what was written.
    // `size` is at most RoomLimit.
    char *Room(std::size_t size);
    static constexpr std::size_t RoomLimit = 1 << 16;
    void Advance(char *end) { buffer_.Advance(end); }

    // Writes the rest and replaces the target.  False when anything failed
    // (reported); the target is then unchanged and Error() tells why.
    bool Close();
    const std::string &Error() const { return file_.Error(); }

private:
    class Writer;

    void Flush();

    // Bytes gathered before they go to the writer.
    static constexpr std::size_t Capacity = 1 << 20;
    PageBuffer buffer_;
    std::string scratch_; // for the escaping helpers above
    rare::AtomicFile file_;
    // Writes full buffers to file_ on a thread of its own while the page
    // goes on being made; present between Open and Close.
    std::unique_ptr<Writer> writer_;
};

} // namespace lmx
