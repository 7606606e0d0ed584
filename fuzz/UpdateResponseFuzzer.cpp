// Arbitrary bytes as the update service's answer.  An offer must carry a
// newer version, a real date, a web address and non-empty texts; any other
// answer leaves the caller's UpdateInfo untouched.
#include "fuzz/FuzzCheck.h"
#include "src/engine/update/UpdateResponse.h"

using namespace lmx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const rare::String response(std::string_view(reinterpret_cast<const char *>(data), size),
                                rare::CodePage::Utf8);
    UpdateInfo info;
    info.displayVersion = u"untouched";
    const UpdateResult result = ParseUpdateResponse(response, info);
    FUZZ_CHECK(result == UpdateAvailable || result == NoUpdate);
    if (result != UpdateAvailable) {
        FUZZ_CHECK(info.displayVersion == rare::String(u"untouched") && info.internalVersion == 0 &&
                   info.downloadUrl.IsEmpty());
        return 0;
    }
    FUZZ_CHECK(info.internalVersion > ProgramInternalVersion);
    FUZZ_CHECK(!info.displayVersion.IsEmpty());
    FUZZ_CHECK(IsWebAddress(info.downloadUrl));
    const ReleaseDate &d = info.releaseDate;
    FUZZ_CHECK(d.year >= 2000 && d.year <= 2099 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
               d.day <= 31);
    return 0;
}
