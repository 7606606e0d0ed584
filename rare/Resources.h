// Localised strings by numeric id.  The table comes from the resource bundle
// (filled by src/platform/ResourceBundle at start-up) or, in tests, from a
// small table; everything the user reads is looked up here, so a translated
// bundle changes the whole interface.
#pragma once

#include "rare/String.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rare {

// What LoadResources answers when the bundle is missing or unreadable; the
// start-up then shows "Cannot load resources DLL" and ends.
constexpr int ResourcesMissing = 7000;

using StringTable = std::unordered_map<int, String>;

// Replaces the process-wide table.  Meant for start-up (and tests): lookups
// on other threads may run at the same time, they see the old or the new
// table whole.
void SetResourceStrings(StringTable table);

// Parses the string table source (resources/strings.txt; the format is
// described at the top of that file).  Every entry is "ID<TAB>TEXT" on one
// line; blank lines and lines starting with '#' are skipped.  The text keeps
// its escapes decoded: \t tab, \n line feed, \\ backslash; every other
// backslash stays as written, so insertion marks "\0", "\1", ... survive.
// Bytes that are not UTF-8 read as U+FFFD (FromResourceText).  False (with
// the first bad line in `error`) on a malformed line or a duplicated id;
// `out` then holds the entries before it.
bool ParseStringTable(std::string_view source, StringTable &out, std::string &error);

// The text of the string id, "???" when the table has no such id.
String LoadResString(int id);
bool HasResString(int id);

// The string id with its insertion marks replaced: for i = 0, 1, ... the
// first "\i" is replaced with args[i]; the first mark that does not occur
// ends the replacing, so each argument is used once and in order.
String LoadResStringFormattedList(int id, std::initializer_list<String> args);

// Convenience form taking anything a String can be made from.
template<typename... Args>
String LoadResStringFormatted(int id, const Args &...args)
{
    return LoadResStringFormattedList(id, {String(args)...});
}

// Conversions in the resource code page (UTF-8 here).  Resource texts are
// texts, never names: bytes that are not UTF-8 read as U+FFFD, and the text
// written is always valid UTF-8.
String FromResourceText(std::string_view text);
std::string ToResourceText(const String &text);

} // namespace rare
