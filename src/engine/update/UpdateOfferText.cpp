/*
 * Builds the text that describes an offered release. UpdateOfferText joins labelled lines, each
 * already ending in its own line feed, with the prompt and the description.
 */
#include "src/engine/update/UpdateOfferText.h"

#include "rare/Locale.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"

namespace lmx {

namespace {

rare::String ReleaseDateText(const ReleaseDate &date)
{
    const rare::TimeValue time = rare::MakeTime(date.year, date.month, date.day, date.hour, 0, 0);
    // A date that cannot be turned into a time shows as a question mark, and the rest of the offer
    // still appears.
    if (time == -1)
        return u"?";
    rare::String text;
    rare::FormatDateTime(text, time, 4);
    return text;
}

rare::String Labelled(int labelId, const rare::String &value)
{
    return rare::LoadResString(labelId) + u" " + value + u"\n";
}

} // namespace

rare::String DownloadSizeText(std::uint32_t kilobytes)
{
    rare::String number;
    if (kilobytes < 1000) {
        rare::FormatUnsigned(number, kilobytes);
        return rare::LoadResStringFormatted(StrUpdateSizeKilobytes, number);
    }
    // The switch comes at 1000 but the divisor is 1024, so 1000 kilobytes read as 0.98 and 1536 as
    // 1.50.
    rare::FormatDouble(number, kilobytes / 1024.0, true);
    return rare::LoadResStringFormatted(StrUpdateSizeMegabytes, number);
}

rare::String UpdateOfferText(const UpdateInfo &info)
{
    rare::String text = Labelled(StrUpdateVersionLabel, info.displayVersion);
    text.Append(Labelled(StrUpdateDateLabel, ReleaseDateText(info.releaseDate)));
    text.Append(Labelled(StrUpdateSizeLabel, DownloadSizeText(info.downloadSize)));
    text.Append(rare::LoadResString(StrUpdateDownloadPrompt)).Append(u"\n\n");
    return text.Append(info.description).Append(u'\n');
}

} // namespace lmx
