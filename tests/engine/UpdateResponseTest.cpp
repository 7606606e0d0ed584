/*
 * Checks how the text of an answer becomes an UpdateInfo and which answers are refused. Answer
 * builds a full response around body lines, OfferWith changes one line of a valid offer, and Parse
 * converts the bytes and runs the parser. Most cases therefore differ from an accepted answer in a
 * single detail, so a refusal can be traced to that detail. A refused answer must leave the
 * caller's info as it was.
 */
#include "src/engine/update/UpdateResponse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lmx::NoUpdate;
using lmx::ParseUpdateResponse;
using lmx::UpdateAvailable;
using lmx::UpdateInfo;
using rare::String;

namespace {

// The order matters twice: the parser demands it, and OfferWith addresses the lines by index, from
// 0 for the internal version to 5 for the description.
const std::vector<std::string> OfferLines = {
    "InternalVersion=5",
    "DisplayVersion=2.0 beta",
    "ReleaseDate=030212",
    "DownloadSize=1536",
    "DownloadUrl=https://downloads.lorrimax.invalid/lorrimax-2.0.tar.gz",
    "Description=Faster.\\nSafer.\\t\\\\o/",
};

// An answer of the service: status line, one header, the empty line, then
// the body lines, each ended with `eol`.
std::string Answer(const std::vector<std::string> &body, const std::string &eol = "\r\n",
                   const std::string &status = "HTTP/1.1 404 Not Found")
{
    // The second line end after the header makes the empty line that separates headers from body.
    std::string text = status + eol + "Content-Type: text/plain" + eol + eol;
    for (const std::string &line : body)
        text += line + eol;
    return text;
}

// The offer with line `index` replaced.
std::vector<std::string> OfferWith(std::size_t index, const std::string &line)
{
    std::vector<std::string> lines = OfferLines;
    lines[index] = line;
    return lines;
}

lmx::UpdateResult Parse(const std::string &answer, UpdateInfo &info)
{
    return ParseUpdateResponse(String(std::string_view(answer), rare::CodePage::Utf8), info);
}

} // namespace

TEST(UpdateResponse, OfferFillsEveryField)
{
    // Both line endings have to work, and no carriage return may be left at the end of a value.
    for (const char *eol : {"\r\n", "\n"}) {
        UpdateInfo info;
        ASSERT_EQ(Parse(Answer(OfferLines, eol), info), UpdateAvailable) << "line end " << eol;
        EXPECT_EQ(info.internalVersion, 5u);
        EXPECT_EQ(info.displayVersion, String(u"2.0 beta"));
        // The six digits are year, month and day with 2000 added to the year, so 030212 is 12
        // February 2003. The text has no time of day, so the hour is set to 12.
        EXPECT_EQ(info.releaseDate.year, 2003);
        EXPECT_EQ(info.releaseDate.month, 2);
        EXPECT_EQ(info.releaseDate.day, 12);
        EXPECT_EQ(info.releaseDate.hour, 12);
        EXPECT_EQ(info.downloadSize, 1536u);
        EXPECT_EQ(info.downloadUrl,
                  String(u"https://downloads.lorrimax.invalid/lorrimax-2.0.tar.gz"));
        EXPECT_EQ(info.description, String(u"Faster.\nSafer.\t\\o/"));
    }
}

TEST(UpdateResponse, AnythingElseIsNoUpdateAndLeavesTheInfo)
{
    struct Case
    {
        const char *name;
        std::string answer;
    };
    const std::string offer = Answer(OfferLines);
    // An offer must be newer than internal version 4, as 4 itself is refused and 5 accepted.
    // 4294967296 is one more than 32 bits hold and would wrap to 0. Numbers consist of digits
    // only, without sign or blank, and the body must start with the offer's first line.
    const Case cases[] = {
        {"empty answer", ""},
        {"status 200", Answer(OfferLines, "\r\n", "HTTP/1.1 200 OK")},
        {"no empty line after the headers", "HTTP/1.0 404 Not Found\r\nX: y\r\n"},
        {"says no update", Answer({"No update available", "InternalVersion=9"})},
        {"empty body", Answer({})},
        {"same internal version", Answer(OfferWith(0, "InternalVersion=4"))},
        {"older internal version", Answer(OfferWith(0, "InternalVersion=3"))},
        {"internal version overflows", Answer(OfferWith(0, "InternalVersion=4294967296"))},
        {"internal version with sign", Answer(OfferWith(0, "InternalVersion=+5"))},
        {"internal version with blank", Answer(OfferWith(0, "InternalVersion= 5"))},
        {"internal version empty", Answer(OfferWith(0, "InternalVersion="))},
        {"key without '='", Answer(OfferWith(0, "InternalVersion 5"))},
        {"key in other case", Answer(OfferWith(0, "internalversion=5"))},
        {"display version empty", Answer(OfferWith(1, "DisplayVersion="))},
        {"month 13", Answer(OfferWith(2, "ReleaseDate=031312"))},
        {"month 0", Answer(OfferWith(2, "ReleaseDate=030012"))},
        {"day 0", Answer(OfferWith(2, "ReleaseDate=030200"))},
        {"day 32", Answer(OfferWith(2, "ReleaseDate=030232"))},
        {"date of five characters", Answer(OfferWith(2, "ReleaseDate=03021"))},
        {"date of seven characters", Answer(OfferWith(2, "ReleaseDate=0302121"))},
        {"date not decimal", Answer(OfferWith(2, "ReleaseDate=03O212"))},
        {"size not decimal", Answer(OfferWith(3, "DownloadSize=1.5"))},
        {"download address empty", Answer(OfferWith(4, "DownloadUrl="))},
        {"download address a local file", Answer(OfferWith(4, "DownloadUrl=file:///etc/passwd"))},
        {"download address a script", Answer(OfferWith(4, "DownloadUrl=javascript:alert(1)"))},
        {"download address a command", Answer(OfferWith(4, "DownloadUrl=/usr/bin/xterm"))},
        {"description empty", Answer(OfferWith(5, "Description="))},
        {"description badly escaped", Answer(OfferWith(5, "Description=bad \\u12G4"))},
        {"lines out of order", Answer(OfferWith(1, "ReleaseDate=030212"))},
        {"last line without line feed", offer.substr(0, offer.size() - 2)},
        {"offer cut short", Answer({OfferLines.begin(), OfferLines.end() - 1})},
    };
    for (const Case &c : cases) {
        UpdateInfo info;
        // A marker value: if the parser wrote fields before it had checked the entire offer, the
        // marker would be lost in cases that fail late, such as a bad description.
        info.displayVersion = u"earlier";
        EXPECT_EQ(Parse(c.answer, info), NoUpdate) << c.name;
        EXPECT_EQ(info.displayVersion, String(u"earlier")) << c.name;
    }
}

TEST(UpdateResponse, EdgesOfTheRules)
{
    UpdateInfo info;
    // Highest values of the date: year 99 means 2099 and not 1999, and month 12 and day 31 are
    // still accepted.
    ASSERT_EQ(Parse(Answer(OfferWith(2, "ReleaseDate=991231")), info), UpdateAvailable);
    EXPECT_EQ(info.releaseDate.year, 2099);
    EXPECT_EQ(info.releaseDate.day, 31);
    // The largest 32-bit number, one below the overflow case above, has to arrive unchanged.
    ASSERT_EQ(Parse(Answer(OfferWith(0, "InternalVersion=4294967295")), info), UpdateAvailable);
    EXPECT_EQ(info.internalVersion, 4294967295u);
    // The status only has to contain "404", as the service sends it.
    EXPECT_EQ(Parse(Answer(OfferLines, "\r\n", "404"), info), UpdateAvailable);
    // Extra lines after the offer are not read.
    std::vector<std::string> more = OfferLines;
    more.push_back("Whatever=else");
    EXPECT_EQ(Parse(Answer(more), info), UpdateAvailable);
}

TEST(UpdateResponse, OnlyWebAddressesAreDownloadAddresses)
{
    struct Case
    {
        const char16_t *url;
        bool accepted;
    };
    const Case cases[] = {
        {u"http://example.invalid/", true},
        {u"https://example.invalid/a?b=c#d", true},
        {u"HTTPS://Example.invalid", true},
        {u"http://[::1]:8080/x", true},
        {u"file:///etc/passwd", false},
        {u"javascript:alert(1)", false},
        {u"data:text/html,<script>", false},
        {u"ftp://example.invalid/", false},
        {u"http:/example.invalid", false},
        {u"http://", false},
        {u"http:///etc/passwd", false},
        {u"https://example.invalid/a b", false},
        {u"https://example.invalid/\t", false},
        {u"\x01https://example.invalid/", false},
        {u" https://example.invalid/", false},
        {u"httpx://example.invalid/", false},
        {u"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lmx::IsWebAddress(String(c.url)), c.accepted) << String(c.url);
}
