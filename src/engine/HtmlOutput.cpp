/*
 * Collects the text of an HTML report in a fixed buffer and passes it to a file in large pieces.
 * The free functions append escaped text, file URLs and colours to any string; the methods for the
 * same jobs build their text in scratch_ and send it through Append. Room instead lends out the
 * buffer itself, for a writer that fills it directly. Open comes before any output, and Close must
 * follow, since it writes the rest and puts the file in place.
 */
#include "src/engine/HtmlOutput.h"

#include <cstring>

namespace lmx {

namespace {

const char HexDigits[] = "0123456789ABCDEF";

bool IsUnreservedUrlByte(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
           b == '.' || b == '_' || b == '~' || b == '/';
}

} // namespace

void AppendHtmlEscaped(std::string &out, std::string_view text)
{
    // The first byte not yet copied. Stretches without special characters are appended whole: for
    // "a<b" that is "a", then "&lt;", then the tail "b" after the loop.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char *entity;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        default:
            continue;
        }
        out.append(text.substr(start, i - start));
        out.append(entity);
        start = i + 1;
    }
    out.append(text.substr(start));
}

void AppendFileUrl(std::string &out, std::string_view path)
{
    out.append("file://");
    for (const char c : path) {
        // Made unsigned first: where char is signed, a byte from 0x80 up would be negative and b
        // >> 4 no valid index.
        const auto b = static_cast<unsigned char>(c);
        if (IsUnreservedUrlByte(b)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(HexDigits[b >> 4]);
            out.push_back(HexDigits[b & 15]);
        }
    }
}

// The top byte is ignored. 0x00FF8000 has red 00, green 80 and blue FF, and so becomes "#0080FF".
void AppendHtmlColour(std::string &out, std::uint32_t colour)
{
    // 0x00BBGGRR: red first in the page's "#RRGGBB".
    const unsigned rgb[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
    out.push_back('#');
    for (const unsigned channel : rgb) {
        out.push_back(HexDigits[channel >> 4]);
        out.push_back(HexDigits[channel & 15]);
    }
}

HtmlOutput::HtmlOutput()
    : buffer_(new char[Capacity])
{}

HtmlOutput::~HtmlOutput() = default;

bool HtmlOutput::Open(const std::string &target)
{
    // Drops whatever an earlier report may have left in the buffer, so that it cannot run into the
    // new one.
    used_ = 0;
    return file_.Open(target);
}

// Answers a place with at least `size` free bytes, provided `size` is no more than Capacity, as a
// flush can free no more than that. used_ is not moved here, so the bytes written there do not
// count until it is. A later append or flush may reuse the place.
char *HtmlOutput::Room(std::size_t size)
{
    if (Capacity - used_ < size)
        Flush();
    return buffer_.get() + used_;
}

void HtmlOutput::Append(std::string_view text)
{
    // used_ never passes Capacity here, so the subtraction cannot wrap, where a sum of used_ and a
    // huge size could.
    if (Capacity - used_ < text.size()) {
        Flush();
        // Text larger than the whole buffer goes straight to the file. The flush before it keeps
        // the output in order.
        if (text.size() > Capacity) {
            file_.Write(text);
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
}

// The text must not be a view of scratch_, which is cleared before the text is read.
void HtmlOutput::AppendEscaped(std::string_view text)
{
    scratch_.clear();
    AppendHtmlEscaped(scratch_, text);
    Append(scratch_);
}

void HtmlOutput::AppendFileUrl(std::string_view path)
{
    scratch_.clear();
    // The qualifier is needed: within the class the bare name finds the method, which hides the
    // free function.
    lmx::AppendFileUrl(scratch_, path);
    Append(scratch_);
}

void HtmlOutput::AppendColour(std::uint32_t colour)
{
    scratch_.clear();
    AppendHtmlColour(scratch_, colour);
    Append(scratch_);
}

void HtmlOutput::AppendUnsigned(unsigned long value)
{
    // Room for the 20 digits of the largest 64-bit value. They are filled in from the end, as
    // division yields the last digit first.
    char digits[24];
    char *p = digits + sizeof digits;
    // Tests after the first digit, so that 0 is written as "0" and not as nothing.
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    Append(std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p)));
}

void HtmlOutput::Flush()
{
    if (used_ > 0)
        file_.Write(buffer_.get(), used_);
    used_ = 0;
}

bool HtmlOutput::Close()
{
    // Has to come before the commit, or the last part of the report would still be in the buffer
    // when the file is put in place.
    Flush();
    // A report is re-made from the comparison at will: it is renamed into
    // place once whole, without the cost of waiting for the disk.
    return file_.Commit(false);
}

} // namespace lmx
