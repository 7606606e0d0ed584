// The text of the update dialog for an offered release, in the user's words
// and notation: version, release date, download size, the prompt, and the
// description.  Plain text: the windows must show it as such, never as markup.
#pragma once

#include "rare/String.h"
#include "src/engine/update/UpdateResponse.h"

#include <cstdint>

namespace lmx {

// "999 KB" below 1000 kilobytes (string 2205 with the number), else the
// megabytes with two decimals in the user's notation (string 2206, "1.50 MB").
rare::String DownloadSizeText(std::uint32_t kilobytes);

// The dialog text, one line each: 2202 and the display version, 2203 and the
// release date (the user's short date), 2204 and the size, 2207, an empty
// line, then the description and a final line break.  Lines end with a line
// feed.
rare::String UpdateOfferText(const UpdateInfo &info);

} // namespace lmx
