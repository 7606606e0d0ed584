// Arbitrary bytes as diff output.  The header reader must agree with sscanf
// trying the eight forms in turn; a parse that succeeds must give blocks in
// row order from row 0, without gaps or overlaps; a failed one must leave
// the caller's blocks as they were.
#include "fuzz/FuzzCheck.h"
#include "src/engine/text/DiffParser.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

using namespace lmx;

namespace {

// The forms as the C library reads them, in the order they are tried.
HunkForm ScanForm(const std::string &line, unsigned (&n)[4])
{
    const char *s = line.c_str();
    if (std::sscanf(s, "%u,%uc%u,%u", &n[0], &n[1], &n[2], &n[3]) == 4)
        return HunkForm::Change22;
    if (std::sscanf(s, "%u,%uc%u", &n[0], &n[1], &n[2]) == 3)
        return HunkForm::Change21;
    if (std::sscanf(s, "%uc%u,%u", &n[0], &n[1], &n[2]) == 3)
        return HunkForm::Change12;
    if (std::sscanf(s, "%uc%u", &n[0], &n[1]) == 2)
        return HunkForm::Change11;
    if (std::sscanf(s, "%u,%ud%u", &n[0], &n[1], &n[2]) == 3)
        return HunkForm::Delete2;
    if (std::sscanf(s, "%ud%u", &n[0], &n[1]) == 2)
        return HunkForm::Delete1;
    if (std::sscanf(s, "%ua%u,%u", &n[0], &n[1], &n[2]) == 3)
        return HunkForm::Add2;
    if (std::sscanf(s, "%ua%u", &n[0], &n[1]) == 2)
        return HunkForm::Add1;
    return HunkForm::None;
}

int NumberCount(HunkForm form)
{
    switch (form) {
    case HunkForm::None:
        return 0;
    case HunkForm::Change22:
        return 4;
    case HunkForm::Change11:
    case HunkForm::Delete1:
    case HunkForm::Add1:
        return 2;
    default:
        return 3;
    }
}

void CheckHeaders(std::string_view text)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos)
            lf = text.size();
        const std::string line(text.substr(start, lf - start));
        unsigned expected[4] = {};
        const HunkForm form = ScanForm(line, expected);
        const HunkHeader header = ReadHunkHeader(line);
        FUZZ_CHECK(header.form == form);
        for (int k = 0; k < NumberCount(form); ++k)
            FUZZ_CHECK(header.numbers[k] == expected[k]);
        start = lf + 1;
    }
}

// The output read from a pipe, written in pieces of varied size, so that
// lines are cut by the reads: the blocks must be those of the whole text.
void CheckPieces(std::string_view text, const std::vector<Block> &whole, ResultCode wholeCode)
{
    // The parser opens the pipe's read end by its /proc name: unlike a named
    // pipe that open cannot block (the write end is already open).
    int ends[2];
    FUZZ_CHECK(pipe2(ends, O_CLOEXEC) == 0);
    const std::string path = "/proc/self/fd/" + std::to_string(ends[0]);
    std::thread writer([&] {
        std::size_t at = 0;
        for (std::size_t piece = 1; at < text.size(); piece = piece * 7 % 4099 + 1) {
            const std::size_t n = std::min(piece, text.size() - at);
            const ssize_t put = write(ends[1], text.data() + at, n);
            FUZZ_CHECK(put > 0 || (put < 0 && errno == EINTR));
            at += put > 0 ? std::size_t(put) : 0;
            if (piece % 3 == 0)
                usleep(50); // lets the reader take what is there
        }
        close(ends[1]);
    });
    std::vector<Block> blocks;
    const ResultCode code = ParseDiffOutput(rare::String(path), blocks);
    writer.join();
    close(ends[0]);
    FUZZ_CHECK(code == wholeCode);
    FUZZ_CHECK(blocks == whole);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (size <= 4096)
        CheckHeaders(text);

    const Block sentinel{RowKind::Removed, -7, -9};
    std::vector<Block> blocks{sentinel};
    const ResultCode code = ParseDiffText(text, blocks);
    FUZZ_CHECK(code == ResultCode::Done || code == ResultCode::DiffOutputUnusable);
    FUZZ_CHECK(!blocks.empty() && blocks[0] == sentinel);
    if (size > 4096 || (size > 0 && data[0] == '9')) {
        std::vector<Block> whole(blocks.begin() + 1, blocks.end());
        CheckPieces(text, whole, code);
    }
    if (code != ResultCode::Done) {
        FUZZ_CHECK(blocks.size() == 1);
        return 0;
    }
    std::int64_t next = 0;
    for (std::size_t k = 1; k < blocks.size(); ++k) {
        const Block &b = blocks[k];
        FUZZ_CHECK(b.kind == RowKind::RightOnly || b.kind == RowKind::LeftOnly ||
                   b.kind == RowKind::Different || b.kind == RowKind::Same);
        FUZZ_CHECK(b.firstRow == next);
        FUZZ_CHECK(b.lastRow >= b.firstRow);
        next = std::int64_t(b.lastRow) + 1;
    }
    // Only a difference makes blocks: the last one is never unchanged rows.
    if (blocks.size() > 1)
        FUZZ_CHECK(blocks.back().kind != RowKind::Same);
    return 0;
}
