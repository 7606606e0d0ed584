// Arbitrary bytes through the UTF-8 / UTF-16 conversions: any bytes survive
// the round trip, and hold a lone surrogate (an escaped byte) exactly when
// they are not valid UTF-8; any UTF-16 comes out of the text form as valid
// UTF-8 and, when it has no unpaired surrogate, comes back whole.
#include "fuzz/FuzzCheck.h"
#include "rare/String.h"
#include "src/engine/text/Utf8.h"

using namespace rare;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view narrow(reinterpret_cast<const char *>(data), size);
    const std::u16string wide = Utf8ToUtf16(narrow);
    FUZZ_CHECK(Utf16ToUtf8(wide) == narrow);
    const bool valid = lmx::IsValidUtf8(narrow.data(), narrow.size());
    FUZZ_CHECK(HasLoneSurrogates(String(std::u16string_view(wide))) == !valid);
    FUZZ_CHECK(wide.size() <= narrow.size());
    const String text = TextFromUtf8(narrow);
    FUZZ_CHECK(!HasLoneSurrogates(text));
    FUZZ_CHECK(text == DisplayText(String(std::u16string_view(wide))));

    std::u16string units(size / 2, u'\0');
    for (std::size_t k = 0; k < units.size(); ++k)
        units[k] = static_cast<char16_t>(data[2 * k] | data[2 * k + 1] << 8);
    const String s(units);
    const std::string utf8 = s.ToTextUtf8();
    FUZZ_CHECK(lmx::IsValidUtf8(utf8.data(), utf8.size()));
    FUZZ_CHECK(utf8.size() + 1 <= NarrowCapacityFor(units.size()));
    FUZZ_CHECK(Utf8ToUtf16(utf8) == DisplayText(s).View());
    const std::string bytes = Utf16ToUtf8(units);
    FUZZ_CHECK(bytes.size() + 1 <= NarrowCapacityFor(units.size()));
    if (!HasLoneSurrogates(s))
        FUZZ_CHECK(Utf8ToUtf16(bytes) == units && bytes == utf8);
    // The String's narrow mirror agrees with the conversion.
    FUZZ_CHECK(std::string(s.Narrow()) == bytes.substr(0, bytes.find('\0')));
    return 0;
}
