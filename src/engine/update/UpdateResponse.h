// The answer of the maker's update service and what a check leaves behind.
//
// The service answers plain text over HTTP with the status 404 (its way of
// saying "served by the update script").  After the headers and their empty
// line, the body is either a line beginning with "No update", or exactly
// these six lines, in this order, each "Key=value" with a value of at least
// one character:
//     InternalVersion=<unsigned decimal, newer when greater than ours>
//     DisplayVersion=<text>
//     ReleaseDate=<YYMMDD, the year 2000 + YY>
//     DownloadSize=<unsigned decimal, kilobytes>
//     DownloadUrl=<an http or https URL>
//     Description=<text with backslash escapes, "\n" a line break>
// Lines end with a line feed, optionally after a carriage return; text after
// the last line feed is not read.  Anything else means that no update is
// offered: a malformed answer is never an error.
#pragma once

#include "rare/String.h"

#include <cstdint>

namespace lmx {

// This build's internal version: only a greater InternalVersion is newer.
constexpr std::uint32_t ProgramInternalVersion = 4;

enum UpdateResult {
    UpdateAvailable = 0, // a newer release is described in UpdateInfo
    NoUpdate = 1,        // answered, nothing newer (or an answer not in the format)
    CheckFailed = 2,     // resolving, connecting, sending or receiving failed
};

// The release date of an offer; the time of day is noon.
struct ReleaseDate
{
    int year = 0;  // 2000-2099
    int month = 0; // 1-12
    int day = 0;   // 1-31
    int hour = 12;
};

// A newer release as the service describes it.  The windows show every text
// as plain text, never as markup, and may open downloadUrl in the browser:
// the parser accepts only http and https addresses there.
struct UpdateInfo
{
    std::uint32_t internalVersion = 0;
    rare::String displayVersion;
    ReleaseDate releaseDate;
    std::uint32_t downloadSize = 0; // kilobytes
    rare::String downloadUrl;
    rare::String description; // unescaped; may hold line breaks
};

// Reads the whole answer of the service.  Fills `info` only when the answer
// offers a newer release (UpdateAvailable); otherwise `info` is untouched.
UpdateResult ParseUpdateResponse(const rare::String &response, UpdateInfo &info);

// Whether `url` may be opened as a download address: "http://" or
// "https://" (the scheme in any case) followed by a host, and no white space
// or control characters anywhere.
bool IsWebAddress(const rare::String &url);

} // namespace lmx
