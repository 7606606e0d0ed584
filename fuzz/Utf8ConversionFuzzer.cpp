// Arbitrary bytes through the UTF-8 / UTF-16 conversions: valid UTF-8
// survives the round trip; any UTF-16 comes out as valid UTF-8 and, when it
// has no unpaired surrogate, comes back whole; invalid UTF-8 becomes
// well-formed UTF-16.
#include "fuzz/FuzzCheck.h"
#include "rare/String.h"
#include "src/engine/text/Utf8.h"

using namespace rare;

namespace {

// Whether the text holds an unpaired surrogate.
bool Unpaired(std::u16string_view s)
{
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k] >= 0xD800 && s[k] <= 0xDBFF && k + 1 < s.size() && s[k + 1] >= 0xDC00 &&
            s[k + 1] <= 0xDFFF) {
            ++k;
            continue;
        }
        if (s[k] >= 0xD800 && s[k] <= 0xDFFF)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view narrow(reinterpret_cast<const char *>(data), size);
    const std::u16string wide = Utf8ToUtf16(narrow);
    FUZZ_CHECK(!Unpaired(wide));
    if (lmx::IsValidUtf8(narrow.data(), narrow.size()))
        FUZZ_CHECK(Utf16ToUtf8(wide) == narrow);
    FUZZ_CHECK(wide.size() <= narrow.size());

    std::u16string units(size / 2, u'\0');
    for (std::size_t k = 0; k < units.size(); ++k)
        units[k] = static_cast<char16_t>(data[2 * k] | data[2 * k + 1] << 8);
    const std::string utf8 = Utf16ToUtf8(units);
    FUZZ_CHECK(lmx::IsValidUtf8(utf8.data(), utf8.size()));
    FUZZ_CHECK(utf8.size() + 1 <= NarrowCapacityFor(units.size()));
    if (!Unpaired(units))
        FUZZ_CHECK(Utf8ToUtf16(utf8) == units);
    // The String's narrow mirror agrees with the conversion.
    const String s(units);
    FUZZ_CHECK(std::string(s.Narrow()) == utf8.substr(0, utf8.find('\0')));
    return 0;
}
