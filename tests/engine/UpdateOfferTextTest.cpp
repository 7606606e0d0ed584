/*
 * Checks the texts that present an update offer: the download size with its unit and the full
 * message built from an UpdateInfo. The fixture installs known label strings and the plain C
 * locale before each test and removes them afterwards, since both settings are shared and would
 * otherwise reach later tests.
 */
#include "src/engine/update/UpdateOfferText.h"

#include "rare/Locale.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"

#include <gtest/gtest.h>

using rare::String;

namespace {

class UpdateOfferText : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rare::SetUserLocale("C"));
        rare::SetResourceStrings({
            {lmx::StrUpdateVersionLabel, u"Version:"},
            {lmx::StrUpdateDateLabel, u"Released:"},
            {lmx::StrUpdateSizeLabel, u"Size:"},
            {lmx::StrUpdateSizeKilobytes, u"\\0 KB"},
            {lmx::StrUpdateSizeMegabytes, u"\\0 MB"},
            {lmx::StrUpdateDownloadPrompt, u"OK downloads it."},
        });
    }
    void TearDown() override
    {
        rare::SetUserLocale("C");
        rare::SetResourceStrings({});
    }
};

} // namespace

TEST_F(UpdateOfferText, SizeInKilobytesOrMegabytes)
{
    EXPECT_EQ(lmx::DownloadSizeText(0), String(u"0 KB"));
    EXPECT_EQ(lmx::DownloadSizeText(999), String(u"999 KB"));
    // Sizes count kilobytes and switch to megabytes at 1000, though the division is by 1024: 1000
    // / 1024 = 0.977, shown as 0.98, and 1536 / 1024 = 1.50.
    EXPECT_EQ(lmx::DownloadSizeText(1000), String(u"0.98 MB"));
    EXPECT_EQ(lmx::DownloadSizeText(1536), String(u"1.50 MB"));
}

TEST_F(UpdateOfferText, MegabytesInTheUsersNotation)
{
    // Systems spell the locale name differently, so the second form is tried when the first is
    // refused.
    if (!rare::SetUserLocale("de_DE.UTF-8") && !rare::SetUserLocale("de_DE.utf8"))
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(lmx::DownloadSizeText(1536), String(u"1,50 MB"));
}

TEST_F(UpdateOfferText, AllLinesInOrder)
{
    lmx::UpdateInfo info;
    info.displayVersion = u"2.0";
    info.releaseDate = {2003, 2, 12, 12};
    info.downloadSize = 999;
    info.description = u"Faster.\n<b>Safer</b>";
    String date;
    // The expected date comes from the same formatter, so the comparison does not depend on one
    // date notation.
    rare::FormatDateTime(date, rare::MakeTime(2003, 2, 12, 12, 0, 0), 4);
    // The description follows after an empty line, with its markup characters unchanged and a line
    // feed added at the end.
    EXPECT_EQ(lmx::UpdateOfferText(info),
              String(u"Version: 2.0\nReleased: ") + date +
                  u"\nSize: 999 KB\nOK downloads it.\n\nFaster.\n<b>Safer</b>\n");
    // Without this check both sides could agree on a bare question mark in place of a date.
    EXPECT_NE(date, String(u"?"));
}
