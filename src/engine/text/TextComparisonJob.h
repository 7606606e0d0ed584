// A text comparison: diff, parse, load both files, build the rows.
#pragma once

#include "rare/FileStamp.h"
#include "src/engine/job/ComparisonJob.h"
#include "src/engine/text/ComparedFile.h"
#include "src/engine/text/DiffRunner.h"
#include "src/engine/text/InlineDiffer.h"
#include "src/engine/text/TextRow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace lmx {

struct Block;
struct LanePlan;

// How FindNext and FindPrevious match (the FindMatchCase and FindWholeWord
// settings, read by the caller on the user-interface thread).
struct FindOptions
{
    bool matchCase = false;
    bool wholeWord = false;
};

// The compared-text model.  Built on the job's worker thread by Run; from
// the hand-over on used only by the thread that received the job.
class TextComparisonJob : public ComparisonJob
{
public:
    TextComparisonJob(const rare::String &leftPath, const rare::String &rightPath,
                      const ComparisonSettings &settings);
    ~TextComparisonJob() override;

    // Exchanges left and right everywhere: rows, paths, buffers, flags.
    // Nothing is compared again.
    void SwapSides() override;

    // The thread body: opens and checks both files, runs diff on them (on
    // the descriptors opened, so that diff reads the very files checked)
    // while it loads them, parses diff's output, and builds and numbers the
    // rows.  Two files with the same bytes need no diff: its run is stopped
    // once the loader has seen them, and every row is Same, as diff's empty
    // answer would make them.  A file that changed meanwhile (its stamp
    // before diff against its path after loading) is compared once more;
    // when a file changes again the answer is FileChanged.
    ResultCode Run() override;

    // Loads both files (unless LoadFiles did already) and turns `blocks`
    // (the parser's, in row order) into numbered rows.  0, or 103/105 when a file
    // cannot be loaded.
    ResultCode BuildModel(std::vector<Block> blocks);

    // Loads both files and their read-only flags; 0, 103 or 105.  (Run
    // loads them while diff runs.)  A second call does nothing.
    ResultCode LoadFiles();

    // Rows per builder when BuildModel builds a large model in stretches at
    // once (tests make it small to cover the stretches).
    void SetRowsPerBuilder(std::size_t rows) { rowsPerBuilder_ = rows; }
    // How long diff may search for minimal differences (DiffRun); tests
    // make it short.
    void SetMinimalDiffBudget(int milliseconds) { minimalBudgetMs_ = milliseconds; }

    // Numbers the lines of sides 0 and 2 in row order.  A side that a row
    // leaves without a line gets -1 and does not advance its counter; a side
    // that shows the other side's line (a copied line) is numbered.
    void NumberLines();

    // The bytes of the row's line on a side as they would be written out,
    // line end included; nothing when the row shows no line there.
    std::optional<std::string_view> GetRowText(int side, int row) const;
    // The same for a row of this job (or one an action holds).
    std::optional<std::string_view> RowText(const TextRow &row, int side) const;

    // The next (previous) row after (before) start whose text on `side`
    // contains `text`, wrapping around and ending with start itself; -1 when
    // none does.
    int FindNext(int side, int start, std::string_view text, const FindOptions &options) const;
    int FindPrevious(int side, int start, std::string_view text, const FindOptions &options) const;

    // True when the side's file could not be opened for writing.
    bool ReadOnly(int side) const { return readOnly[side]; }

    TextRow *RowAt(int index) const { return static_cast<TextRow *>(ItemAt(index)); }

    // One mark per byte of a and b: 0 for bytes of their longest common
    // subsequence, 1 for the others.  a and b are the shown bytes plus the
    // first line-end byte when there is one.
    void InlineDifferences(std::string_view a, std::string_view b,
                           std::vector<std::uint8_t> &marksA, std::vector<std::uint8_t> &marksB);

    // Builds the row's segments on a side from its text and length there,
    // marking the bytes whose mark is non-zero (marks may be null).
    void BuildSegments(TextRow &row, int side, const std::uint8_t *marks);

    std::array<bool, SideCount> readOnly{};
    // The file each side was loaded from, as it was read: a save asks
    // before it overwrites a file that has changed since (FileChangedSince).
    // Unknown for the merge side and before loading.
    std::array<rare::FileStamp, SideCount> loadStamp{};
    // Why a side could not be compared, after a code 103, 105 or FileChanged;
    // none for the other side and after success.
    std::array<FileProblem, SideCount> problem{};
    // diff's search for a minimal set of changes ran out of its time and the
    // rows come from its heuristic: the differences may not be minimal.
    bool mayNotBeMinimal = false;
    std::array<std::unique_ptr<char[]>, SideCount> buffer; // sides 0 and 2
    std::array<std::int32_t, SideCount> size{};

private:
    void AddTrailingBlocks(std::vector<Block> &blocks) const;
    bool BuildInLanes(const std::vector<Block> &blocks, const std::vector<LanePlan> &plans);

    int FindFrom(int side, int start, int direction, std::string_view text,
                 const FindOptions &options) const;

    // The end of the buffer that holds `text` (an EmptyLineText included), or
    // null when no buffer does.
    const char *BufferEndOf(const char *text) const;
    ResultCode CompareOnce();
    // Back to before the files were opened, for a comparison anew.
    void ForgetFiles();
    ResultCode LoadSide(int side);
    ResultCode LoadAndPrepare(rare::CancelFlag *sameBytes);
    // Notes whether both loaded files hold the same bytes, and then makes
    // the request `sameBytes` (when given), which stops diff.
    void NoteSameBytes(rare::CancelFlag *sameBytes);
    void PrepareLeftSegments(std::size_t leftLines);

    InlineDiffer differ_;     // one table for every pair of this job
    SegmentPool segmentPool_; // prepared left segments, and BuildSegments's
    // The segment blocks of the rows BuildModel made, one pool per builder.
    std::vector<std::unique_ptr<SegmentPool>> lanePools_;
    // Left lines whose unmarked segments PrepareLeftSegments put first in
    // the pool.
    std::size_t preparedLines_ = 0;
    std::vector<SegmentPool::Position> preparedMarks_; // every LineIndex::Step-th line's

    // Lines of each file as loaded (a last line without its line feed
    // counts), as diff counts them.
    std::array<std::size_t, SideCount> lineCount_{};
    // The starts of every LineIndex::Step-th line of each file, for the
    // builders of later stretches; dropped once the rows are built.
    std::array<LineIndex, SideCount> lineIndex_;
    std::size_t rowsPerBuilder_ = 50000;
    int minimalBudgetMs_ = MinimalDiffBudgetMs;
    // Open from the start of a comparison until its end.
    std::array<ComparedFile, SideCount> files_;
    bool loaded_ = false;
    bool sameBytes_ = false;
};

} // namespace lmx
