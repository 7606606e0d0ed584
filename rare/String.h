// The system's text type: UTF-16 with value semantics, plus a narrow (UTF-8)
// mirror built on request for platform calls.  Paths, settings and messages
// pass through String; file contents never do (they stay raw bytes).
//
// Names and texts.  A name on this system (a path, a file name, an argument)
// is a run of bytes that need not be valid UTF-8, and a String holds every
// such name without loss: each byte of a sequence that is not valid UTF-8
// becomes the lone surrogate U+DC80 + byte (an "escaped byte"), and an
// escaped byte converts back to that byte.  Valid UTF-8 never yields a lone
// surrogate, so the bytes of a String made from bytes are exactly those
// bytes, and two names are equal Strings exactly when their bytes are equal.
// A String path therefore always reaches the very file it was made from.
//
// Where a String reaches a person (a page, a message, a window) it goes
// through DisplayText or ToTextUtf8: every lone surrogate shows as U+FFFD.
// Where outside bytes are a text rather than a name (resource strings, an
// answer from the network), TextFromUtf8 reads them, so that no escaped byte
// enters a text; where a text leaves for something that must be UTF-8 (the
// settings file, an HTTP header), ToTextUtf8 writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rare {

// The narrow code page.  On this platform the system's narrow code page is
// UTF-8; the argument is kept so that callers say which one they mean.
enum class CodePage { Default, Utf8 };

class String
{
public:
    String() = default;
    String(const char16_t *wide);
    String(char16_t c);
    String(std::u16string_view wide);
    // Converts the whole narrow text without loss: a byte that is not part of
    // valid UTF-8 becomes an escaped byte.
    explicit String(const char *narrow, CodePage codePage = CodePage::Default);
    explicit String(std::string_view narrow, CodePage codePage = CodePage::Default);

    String(const String &other);
    String(String &&other) noexcept;
    String &operator=(const String &other);
    String &operator=(String &&other) noexcept;
    String &operator=(const char16_t *wide);
    ~String();

    String &Append(char16_t c);
    String &Append(const char16_t *wide);
    String &Append(const String &other);
    String &Append(std::u16string_view wide);

    int Length() const { return static_cast<int>(wide_.size()); }
    bool IsEmpty() const { return wide_.empty(); }
    const char16_t *Wide() const { return wide_.c_str(); }
    std::u16string_view View() const { return wide_; }

    // Fills the narrow mirror and returns it.  The pointer stays valid until
    // the next Narrow or ReleaseNarrow on this String, or its destruction; a
    // later change of the wide text does not refresh it.  Escaped bytes give
    // their bytes back; any other unpaired surrogate becomes "?".  Not safe to
    // call on one String from two threads at once.
    const char *Narrow(CodePage codePage = CodePage::Default) const;
    void ReleaseNarrow() const;
    // A fresh copy of the bytes, as Narrow gives them: for the system calls.
    std::string ToUtf8() const;
    // Always valid UTF-8, every unpaired surrogate (escaped bytes included)
    // written as U+FFFD: what a page, a message or a settings file takes.
    std::string ToTextUtf8() const;

    char16_t CharAt(int index) const;
    bool Equals(const char16_t *wide) const;
    bool Equals(const String &other) const { return wide_ == other.wide_; }

    int Find(char16_t c) const { return Find(c, 0); }
    int Find(const String &text) const { return Find(text, 0); }
    int Find(char16_t c, int start) const;
    int Find(const String &text, int start) const;
    int ReverseFind(char16_t c) const;
    int ReverseFind(const String &text) const;
    bool StartsWith(const String &text) const;
    bool EndsWithChar(char16_t c) const;
    bool EndsWith(const String &text) const;

    String Left(int n) const;
    String Mid(int start, int end) const;
    String Mid(int start) const;
    void Clear();
    void RemoveLeft(int n);
    void Truncate(int index);
    void TrimLeft();
    void TrimRight();
    void MakeUpper();
    int Replace(const String &find, const String &replacement, bool all);

    friend bool operator==(const String &a, const String &b) { return a.wide_ == b.wide_; }
    friend bool operator<(const String &a, const String &b) { return a.wide_ < b.wide_; }
    friend String operator+(String a, const String &b) { return a.Append(b); }

private:
    std::u16string wide_;
    // Narrow mirror: absent until first requested, never shrunk.
    mutable std::unique_ptr<char[]> narrow_;
    mutable std::size_t narrowCapacity_ = 0;
};

// Bytes needed for the UTF-8 form of `units` UTF-16 code units, terminator
// included: at most 3 bytes per unit (a surrogate pair gives 4 for 2 units).
constexpr std::size_t NarrowCapacityFor(std::size_t units)
{
    return 3 * units + 1;
}

// UTF-8 <-> UTF-16 conversions used by String and by callers that hold
// std::string or byte ranges, lossless for bytes: Utf16ToUtf8 (Utf8ToUtf16
// (b)) == b for any bytes b.  Each byte of a sequence that is not valid
// UTF-8 (a stray continuation byte, a truncated, overlong or surrogate
// form, a value past U+10FFFF) becomes an escaped byte; Utf16ToUtf8 writes
// an escaped byte as its byte and any other unpaired surrogate as "?".
std::u16string Utf8ToUtf16(std::string_view narrow);
std::string Utf16ToUtf8(std::u16string_view wide);

// The first and last escaped byte: U+DC80 + byte for the bytes 0x80..0xFF.
constexpr char16_t FirstEscapedByte = 0xDC80;
constexpr char16_t LastEscapedByte = 0xDCFF;
// Whether `text` holds an unpaired surrogate: an escaped byte, or one that
// came in as UTF-16.  Such a String spells no text, only bytes.
bool HasLoneSurrogates(const String &text);
// Bytes that are a text, not a name: a sequence that is not valid UTF-8
// becomes U+FFFD, one per byte, so the result holds no escaped byte.
String TextFromUtf8(std::string_view bytes);
// What a person sees of `text`: every unpaired surrogate becomes U+FFFD.
// For display only: the result may name another file.
String DisplayText(const String &text);

bool IsBlankChar(char16_t c);
int HexDigitValue(char16_t c);
char16_t ToUpperChar(char16_t c);
bool SameChar(char16_t a, char16_t b, bool caseSensitive);
std::uint32_t ByteSwap32(std::uint32_t v);
// Whole-name match: "*" takes any run of characters, "?" exactly one (a
// surrogate pair is one character), anything else itself.
bool WildcardMatch(const String &pattern, const String &name, bool caseSensitive);
bool Unescape(const String &source, String &out);

// Printer for test failures.
std::ostream &operator<<(std::ostream &os, const String &s);

} // namespace rare
