// Text comparison models built by hand for the edit and action tests: one
// row per (kind, left line, right line), with the lines laid out in two
// buffers as a loaded file would hold them.  No diff program is involved.
#pragma once

#include "src/engine/text/TextComparisonJob.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lmx::test {

struct RowSpec
{
    RowKind kind;
    const char *left;  // the line with its line end, or null
    const char *right; // likewise
};

inline std::uint16_t DisplayLength(const char *line)
{
    std::size_t n = std::strlen(line);
    if (n > 0 && line[n - 1] == '\n')
        --n;
    if (n > 0 && line[n - 1] == '\r')
        --n;
    return static_cast<std::uint16_t>(std::min<std::size_t>(n, MaxLineLength));
}

inline std::unique_ptr<TextComparisonJob> BuildTextModel(const std::vector<RowSpec> &rows)
{
    auto job = std::make_unique<TextComparisonJob>(
        rare::String(u"left.txt"), rare::String(u"right.txt"), ComparisonSettings{});
    std::string text[SideCount];
    for (const RowSpec &spec : rows) {
        text[LeftSide] += spec.left ? spec.left : "";
        text[RightSide] += spec.right ? spec.right : "";
    }
    for (int side : {LeftSide, RightSide}) {
        job->size[side] = static_cast<std::int32_t>(text[side].size());
        job->buffer[side] = std::make_unique<char[]>(text[side].size() + 1);
        std::memcpy(job->buffer[side].get(), text[side].c_str(), text[side].size() + 1);
    }
    std::size_t offset[SideCount] = {};
    for (const RowSpec &spec : rows) {
        auto row = std::make_unique<TextRow>(spec.kind);
        const char *line[SideCount] = {spec.left, nullptr, spec.right};
        for (int side : {LeftSide, RightSide}) {
            if (!line[side])
                continue;
            row->SetLine(side, job->buffer[side].get() + offset[side], DisplayLength(line[side]));
            offset[side] += std::strlen(line[side]);
            job->BuildSegments(*row, side, nullptr);
        }
        job->items.push_back(std::move(row));
    }
    job->NumberLines();
    return job;
}

} // namespace lmx::test
