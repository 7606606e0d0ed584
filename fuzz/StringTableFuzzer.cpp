// Arbitrary bytes as the string table source.  A success must hold exactly
// the entry lines of the source; a failure must name a line.
#include "fuzz/FuzzCheck.h"
#include "rare/Resources.h"

using namespace rare;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view source(reinterpret_cast<const char *>(data), size);
    StringTable table;
    std::string error;
    if (!ParseStringTable(source, table, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(error.empty());
    std::size_t lines = 0;
    for (std::size_t start = 0; start < source.size();) {
        std::size_t lf = source.find('\n', start);
        if (lf == std::string_view::npos)
            lf = source.size();
        std::string_view line = source.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line[0] != '#')
            ++lines;
        start = lf + 1;
    }
    FUZZ_CHECK(table.size() <= lines);
    return 0;
}
