// New rows that a text action puts into the model and takes out again.  They
// belong to the model while inserted and to the action while not, so each is
// destroyed exactly once: with the job, or with the action.
#pragma once

#include "src/engine/job/ComparisonHost.h"
#include "src/engine/edit/MergeEdit.h"
#include "src/engine/text/TextComparisonJob.h"

#include <memory>
#include <vector>

namespace lmx {

class HeldRows
{
public:
    // Holds `rows` (null entries are dropped) for insertion on `side` before
    // row `position` of the job, or after its last row when position is past
    // it.
    HeldRows(ComparisonHost &host, TextComparisonJob &job, int side, int position,
             std::vector<std::unique_ptr<TextRow>> rows);
    HeldRows(const HeldRows &) = delete;
    HeldRows &operator=(const HeldRows &) = delete;

    bool IsEmpty() const { return rows_.empty(); }
    int Side() const { return side_; }
    int Position() const { return position_; }
    int Count() const { return static_cast<int>(rows_.size()); }
    bool InModel() const { return inModel_; }

    // Inserts the rows, stamps them with `version` on the side, renumbers the
    // lines, adjusts the window's difference count by the change around the
    // insertion, stamps the window's side, makes the side and the first new
    // row current and shows it.
    void Insert(std::uint16_t version);
    // Takes the rows out again (their version on the side back to 0),
    // renumbers, adjusts the difference count, puts `version` back as the
    // window's version of the side and shows the row now at the position.
    void Erase(std::uint16_t version);

    // Sides 0 and 2 exchange; rows held outside the model exchange theirs
    // (the job exchanges those inside it).
    void SwapSides();
    // Rows held outside the model take version[side] as their baseline.
    void MarkSaved(int side);

private:
    // Difference blocks over the rows the insertion touches: the row before
    // the position, the inserted rows and the row after them.  Counting the
    // same window before and after a change gives the change of the whole
    // model's count, because no other row's block start can change.
    int CountAround(int inserted) const;
    void AdjustDifferenceCount(int delta);

    ComparisonHost &host_;
    TextComparisonJob &job_;
    int side_;
    int position_;
    std::vector<TextRow *> rows_;                   // the rows, wherever they are
    std::vector<std::unique_ptr<ResultItem>> held_; // owns them while out of the model
    bool inModel_ = false;
};

} // namespace lmx
