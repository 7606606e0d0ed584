/*
 * Answers string lookups by id from a table that is replaced as a whole and is constant once
 * published. Each lookup takes its own reference under the mutex and reads without the lock, so a
 * replaced table lives until its last reader lets go. Parsing fills a map of the caller's, which
 * reaches the lookups only through SetResourceStrings. Formatting loads a string first and then
 * splices the arguments into it.
 */
#include "rare/Resources.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <vector>

namespace rare {
namespace {

std::mutex tableMutex;
// Starts as an empty table rather than null, so lookups before start-up need no null test.
std::shared_ptr<const StringTable> currentTable = std::make_shared<StringTable>();

std::shared_ptr<const StringTable> Table()
{
    std::lock_guard lock(tableMutex);
    return currentTable;
}

// Decodes \t, \n and \\; any other backslash stays, so that insertion marks
// ("\0", "\1", ...) reach the lookup as written.
std::string DecodeEscapes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 't' || next == 'n' || next == '\\') {
                out.push_back(next == 't' ? '\t' : next == 'n' ? '\n' : '\\');
                // Skips the second character, so that two backslashes followed by n give a
                // backslash and an n, not a line feed.
                ++i;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

void SetResourceStrings(StringTable table)
{
    // Built before the lock is taken, which keeps the allocation out of the time readers may wait.
    auto fresh = std::make_shared<const StringTable>(std::move(table));
    std::lock_guard lock(tableMutex);
    currentTable = std::move(fresh);
}

bool ParseStringTable(std::string_view source, StringTable &out, std::string &error)
{
    // A UTF-8 byte order mark would otherwise make the id on the first line unreadable.
    if (source.substr(0, 3) == "\xEF\xBB\xBF")
        source.remove_prefix(3);
    int lineNo = 0;
    while (!source.empty()) {
        ++lineNo;
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t tab = line.find('\t');
        int id = 0;
        const char *idEnd = line.data() + (tab == std::string_view::npos ? line.size() : tab);
        const auto [ptr, ec] = std::from_chars(line.data(), idEnd, id);
        // The number must fill the whole field before the tab: "12x", an empty id, a leading blank
        // and a value too large for int are all refused.
        if (tab == std::string_view::npos || ec != std::errc() || ptr != idEnd || id < 0) {
            error = "line " + std::to_string(lineNo) + ": expected ID<TAB>TEXT";
            return false;
        }
        // emplace leaves an existing entry alone, so the first text stays; ids already in out when
        // the call begins count as duplicates too.
        if (!out.emplace(id, TextFromUtf8(DecodeEscapes(line.substr(tab + 1)))).second) {
            error =
                "line " + std::to_string(lineNo) + ": id " + std::to_string(id) + " appears twice";
            return false;
        }
    }
    return true;
}

bool HasResString(int id)
{
    // The local reference keeps the table alive while its iterators are in use.
    const auto table = Table();
    return table->find(id) != table->end();
}

String LoadResString(int id)
{
    const auto table = Table();
    const auto entry = table->find(id);
    return entry == table->end() ? String(u"???") : entry->second;
}

String LoadResStringFormattedList(int id, std::initializer_list<String> args)
{
    // Marks are looked up in the stored text only, never in an inserted
    // argument: a path holding "\1" must come out as it went in.
    const String text = LoadResString(id);
    struct Insertion
    {
        int at;
        int length;
        const String *arg;
    };
    std::vector<Insertion> insertions;
    int index = 0;
    for (const String &arg : args) {
        const String mark = String(u"\\") + String(std::to_string(index));
        const int at = text.Find(mark);
        if (at < 0)
            break;
        insertions.push_back({at, mark.Length(), &arg});
        ++index;
    }
    // A translation may reorder the marks, while the copying below runs left to right. With "\1 of
    // \0" and the arguments a and b, the marks lie at 6 and 0; sorted, they give "b of a".
    std::sort(insertions.begin(), insertions.end(),
              [](const Insertion &a, const Insertion &b) { return a.at < b.at; });
    String out;
    int from = 0;
    for (const Insertion &insertion : insertions) {
        if (insertion.at < from) // overlapping marks ("\1" inside "\10")
            continue;
        out.Append(text.View().substr(from, insertion.at - from));
        out.Append(*insertion.arg);
        from = insertion.at + insertion.length;
    }
    out.Append(text.View().substr(from));
    return out;
}

String FromResourceText(std::string_view text)
{
    return TextFromUtf8(text);
}

std::string ToResourceText(const String &text)
{
    return text.ToTextUtf8();
}

} // namespace rare
