// The text model built from an arbitrary file pair and arbitrary blocks in
// the parser's shape (row order from row 0, no gaps), which need not match
// the files: diff reads the files before the job loads them, so they may
// have changed in between.  The model must be built without fault, hold a
// row for every row of the blocks, and take each side's lines in file order;
// with the blocks of the real diff of the pair the rows hold both files
// whole.
#include "fuzz/FuzzCheck.h"
#include "src/engine/text/DiffParser.h"
#include "src/engine/text/DiffRunner.h"
#include "src/engine/text/TextComparisonJob.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lmx;

namespace {

const std::string &Folder()
{
    static const std::string folder = [] {
        char name[] = "/tmp/lmx-textmodel-XXXXXX";
        FUZZ_CHECK(mkdtemp(name) != nullptr);
        return std::string(name);
    }();
    return folder;
}

void Write(const std::string &path, std::string_view bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f);
    FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    std::fclose(f);
}

// Lines longer than the shown part come cheaply when `stretch`: "~" and
// the two bytes after it become those two bytes 700 times.
std::string Stretched(std::string_view text, bool stretch)
{
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (!stretch || text[k] != '~' || k + 2 >= text.size()) {
            out += text[k];
            continue;
        }
        for (int n = 0; n < 700; ++n)
            out.append(text.substr(k + 1, 2));
        k += 2;
    }
    return out;
}

// Builds the model and checks it: a row for every row of the blocks, each
// side's lines in file order, one after the other from the file's start
// (to its end when `whole`), inserted empty lines apart.
void CheckModel(const std::string &left, const std::string &right,
                const ComparisonSettings &settings, std::size_t rowsPerBuilder,
                const std::vector<Block> &blocks, bool whole)
{
    TextComparisonJob job{rare::String(left), rare::String(right), settings};
    job.SetRowsPerBuilder(rowsPerBuilder);
    FUZZ_CHECK(job.BuildModel(blocks) == ResultCode::Done);
    job.NumberLines();
    if (!blocks.empty())
        FUZZ_CHECK(job.ItemCount() >= blocks.back().lastRow + 1);
    const char *cursor[SideCount] = {job.buffer[LeftSide].get(), nullptr,
                                     job.buffer[RightSide].get()};
    for (int i = 0; i < job.ItemCount(); ++i) {
        const TextRow *row = job.RowAt(i);
        FUZZ_CHECK(row != nullptr);
        for (const int side : {LeftSide, RightSide}) {
            const char *text = row->Text(side);
            if (!text) {
                FUZZ_CHECK(row->LineNo(side) == -1);
                continue;
            }
            const std::optional<std::string_view> line = job.GetRowText(side, i);
            FUZZ_CHECK(line.has_value());
            if (EmptyLineTextEnd(text))
                continue;
            const char *begin = job.buffer[side].get();
            FUZZ_CHECK(text == cursor[side]);
            FUZZ_CHECK(line->data() + line->size() <= begin + job.size[side]);
            FUZZ_CHECK(row->Length(side) <= line->size());
            cursor[side] += line->size();
        }
    }
    if (whole) {
        for (const int side : {LeftSide, RightSide})
            FUZZ_CHECK(cursor[side] == job.buffer[side].get() + job.size[side]);
    }
}

} // namespace

// Layout: settings byte, block count and more settings, (kind, rows) byte pairs, a split
// byte pair, then the two files.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    ComparisonSettings settings;
    settings.ignoreBlanks = static_cast<BlankRule>(data[0] % 3);
    settings.ignoreEmptyLines = data[0] & 4;
    settings.ignoreCase = data[1] & 0x10;
    const bool stretch = data[1] & 0x20;
    const std::size_t rowsPerBuilder = 1 + (data[0] >> 3);
    std::size_t at = 2;
    std::vector<Block> blocks;
    std::int32_t next = 0;
    for (int k = 0; k < data[1] % 16 && at + 2 <= size; ++k, at += 2) {
        static const RowKind kinds[] = {RowKind::RightOnly, RowKind::LeftOnly, RowKind::Different,
                                        RowKind::Same};
        const RowKind kind = kinds[data[at] % 4];
        const std::int32_t rows = 1 + data[at + 1] % 8;
        blocks.push_back({kind, next, next + rows - 1});
        next += rows;
    }
    if (at + 2 > size)
        return 0;
    const std::string_view rest(reinterpret_cast<const char *>(data) + at + 2, size - at - 2);
    const std::size_t split = (data[at] | data[at + 1] << 8) % (rest.size() + 1);
    const std::string left = Folder() + "/left";
    const std::string right = Folder() + "/right";
    Write(left, Stretched(rest.substr(0, split), stretch));
    Write(right, Stretched(rest.substr(split), stretch));

    CheckModel(left, right, settings, rowsPerBuilder, blocks, false);
    // The blocks of the real diff of the pair: then the rows hold every line
    // of both files, in order.
    std::vector<Block> real;
    FUZZ_CHECK(DiffFiles(rare::String(left), rare::String(right), settings, real) ==
               ResultCode::Done);
    CheckModel(left, right, settings, rowsPerBuilder, real, true);
    return 0;
}
