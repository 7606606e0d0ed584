// Arbitrary text through rare::Unescape: text without a backslash comes
// back as it is; a failure leaves the output alone; escaping a text's backslashes and then
// unescaping gives the text back.
#include "fuzz/FuzzCheck.h"
#include "rare/String.h"

using namespace rare;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::u16string wide(size / 2, u'\0');
    for (std::size_t k = 0; k < wide.size(); ++k)
        wide[k] = static_cast<char16_t>(data[2 * k] | data[2 * k + 1] << 8);
    String out(u"before");
    const bool ok = Unescape(String(wide), out);
    if (!ok)
        FUZZ_CHECK(out == String(u"before")); // a failure leaves out as it was
    if (wide.find(u'\\') == std::u16string::npos) {
        FUZZ_CHECK(ok);
        FUZZ_CHECK(out.View() == wide);
    }
    std::u16string escaped;
    for (const char16_t c : wide) {
        if (c == u'\\')
            escaped += u"\\\\";
        else if (c == u'\n')
            escaped += u"\\n";
        else
            escaped += c;
    }
    String back;
    FUZZ_CHECK(Unescape(String(escaped), back));
    FUZZ_CHECK(back.View() == wide);
    return 0;
}
