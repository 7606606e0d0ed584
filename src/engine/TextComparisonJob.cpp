#include "src/engine/TextComparisonJob.h"

#include "src/engine/DiffParser.h"

namespace lmx {

TextComparisonJob::TextComparisonJob(const rare::String &leftPath, const rare::String &rightPath,
                                     const ComparisonSettings &settings)
    : ComparisonJob(settings)
{
    paths[LeftSide] = leftPath;
    paths[RightSide] = rightPath;
}

TextComparisonJob::~TextComparisonJob() = default;

void TextComparisonJob::SwapSides()
{
    ComparisonJob::SwapSides();
}

int TextComparisonJob::Run()
{
    return ResultCode::DiffMissing;
}

int TextComparisonJob::BuildModel(const std::vector<Block> &)
{
    return ResultCode::Done;
}

void TextComparisonJob::NumberLines() {}

std::optional<std::string_view> TextComparisonJob::GetRowText(int, int) const
{
    return std::nullopt;
}

int TextComparisonJob::FindNext(int, int, std::string_view, const FindOptions &) const
{
    return -1;
}

int TextComparisonJob::FindPrevious(int, int, std::string_view, const FindOptions &) const
{
    return -1;
}

bool TextComparisonJob::LoadFile(const rare::String &, std::unique_ptr<char[]> &, std::int32_t &)
{
    return false;
}

LineStep TextComparisonJob::NextLine(const char *cursor, const char *)
{
    return {cursor, 0, 0};
}

void TextComparisonJob::InlineDifferences(std::string_view a, std::string_view b,
                                          std::vector<std::uint8_t> &marksA,
                                          std::vector<std::uint8_t> &marksB)
{
    differ_.Compare(a, b, marksA, marksB);
}

void TextComparisonJob::BuildSegments(TextRow &, int, const std::uint8_t *) const {}

} // namespace lmx
