/*
 * Takes a comparison from its start, through the adoption of the finished job, to editing and
 * navigation on its rows. Begin clears what the former run left and hands out a token, Start
 * launches a job under that token, and Complete accepts a job only while running_ still holds it.
 * The adopted job then serves as the model for row, count and difference queries, while edits go
 * through undoStack_. Operations that replace or may alter the rows advance modelRevision_.
 * Listeners are told once the fields they may read are settled.
 */
#include "src/engine/session/ComparisonSession.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/edit/MergeEdit.h"

#include <algorithm>
#include <utility>

namespace lmx {

namespace {

// "<format> <description>" with the action's description, or `none`.
rare::String ActionText(const Action *action, int format, int none)
{
    // No action means there is nothing to undo or redo; `none` is then a complete caption and
    // needs no formatting.
    if (!action)
        return rare::LoadResString(none);
    return rare::LoadResStringFormatted(format, rare::LoadResString(action->DescriptionId()));
}

} // namespace

ComparisonSession::ComparisonSession(Listener *listener)
    : listener_(listener)
{}

ComparisonSession::~ComparisonSession()
{
    // Neither step calls the listener, so a window being torn down hears nothing from here.
    CancelRunning();
    DropModel();
}

void ComparisonSession::CancelRunning()
{
    // The job stops early and ends Cancelled; its completion would not count
    // anyway, as its token is no longer awaited.
    if (runningCancel_)
        runningCancel_->Request();
    runningCancel_.reset();
    // With 0 here, Complete refuses the old token even if the job had finished before it saw the
    // request.
    running_ = 0;
}

void ComparisonSession::DropModel()
{
    // The actions point at the model's rows: they go first.
    undoStack_.Clear();
    job_.reset();
    ++modelRevision_;
}

StartToken ComparisonSession::Begin()
{
    CancelRunning();
    DropModel();
    state_ = ComparisonState::Comparing;
    version_ = {};
    savedVersion_ = {};
    differenceCount_ = 0;
    startTime_ = std::chrono::steady_clock::now();
    // Incremented before use, so the first token is 1 and 0 stays free for "none". After a second
    // start running_ is 2, and a late completion bringing 1 is refused.
    running_ = ++lastToken_;
    Tell([](Listener &l) { l.StateChanged(); });
    return running_;
}

StartToken ComparisonSession::Start(std::unique_ptr<ComparisonJob> job, const SinkMaker &makeSink)
{
    // The token must exist before makeSink can build the sink that carries it back.
    const StartToken token = Begin();
    runningCancel_ = StartComparison(std::move(job), makeSink(token));
    return token;
}

ComparisonSession::Completion ComparisonSession::Complete(StartToken token,
                                                          std::unique_ptr<ComparisonJob> job,
                                                          ResultCode code, bool scrollToFirst)
{
    Completion done;
    // The test for 0 is needed because running_ is itself 0 when nothing is awaited; a token of 0
    // would otherwise match.
    if (token == 0 || token != running_)
        return done; // not awaited: the job goes with this call
    running_ = 0;
    runningCancel_.reset();
    done.latest = true;
    lastResult_ = code;
    if (code == ResultCode::Done && job) {
        state_ = ComparisonState::Compared;
        // Must be compared before paths_ is overwritten below, or the answer would be true for any
        // job.
        done.samePaths =
            job->paths[LeftSide] == paths_[LeftSide] && job->paths[RightSide] == paths_[RightSide];
        paths_[LeftSide] = job->paths[LeftSide];
        paths_[RightSide] = job->paths[RightSide];
        job_ = std::move(job);
        ++modelRevision_;
        // Read through job_ from here on: the move has left `job` null.
        differenceCount_ = job_->CountDifferences();
        const int rows = job_->ItemCount();
        // A recomparison that shrinks from 200 rows to 100 moves current row 120 to 99. The test
        // for rows keeps std::clamp from getting an upper bound of -1, below its lower one.
        currentRow_ = done.samePaths && rows > 0 ? std::clamp(currentRow_, 0, rows - 1) : 0;
    } else {
        job.reset();
        state_ = ComparisonState::Failed;
        differenceCount_ = 0;
        currentRow_ = 0;
        currentSide_ = LeftSide;
        // With the paths forgotten, a later job with real paths does not count as a recomparison
        // and starts at row 0.
        paths_ = {};
    }
    // A count above 0 implies a job_, since the failure branch has set the count to 0.
    if (scrollToFirst && differenceCount_ > 0) {
        currentRow_ = 0;
        // Row 0 is tested by itself because NextDifference searches beyond the current row's block
        // and would pass over a difference starting there. If the first difference is rows 12 to
        // 15 instead, the current row becomes 12 and shownRows {12, 15}.
        if (IsDifference(*job_->ItemAt(0))) {
            done.shownRows = RowRange{0, 0};
        } else if (const std::optional<BlockExtent> next = job_->NextDifference(0, false)) {
            currentRow_ = static_cast<int>(next->first);
            done.shownRows = RowRange{currentRow_, static_cast<int>(next->last)};
        }
    }
    done.identical = code == ResultCode::Done && differenceCount_ == 0;
    Tell([](Listener &l) { l.StateChanged(); });
    return done;
}

ResultItem *ComparisonSession::CurrentItem() const
{
    return job_ ? job_->ItemAt(currentRow_) : nullptr;
}

void ComparisonSession::SetCurrentRow(int row)
{
    // Without rows the current row stays as it is; otherwise a row out of range goes to the
    // nearest end, as 500 of 200 rows becomes 199.
    const int rows = job_ ? job_->ItemCount() : 0;
    if (rows > 0)
        currentRow_ = std::clamp(row, 0, rows - 1);
}

void ComparisonSession::ShowCurrentRow()
{
    Tell([this](Listener &l) { l.ShowRows(currentRow_, currentRow_); });
}

int ComparisonSession::CountDifferences(int first, int last) const
{
    return job_ ? job_->CountDifferences(first, last) : 0;
}

void ComparisonSession::RecountDifferences()
{
    // Replaces the running figure that AdjustDifferenceCount keeps by deltas.
    differenceCount_ = job_ ? job_->CountDifferences() : 0;
}

ComparisonHost::Versions ComparisonSession::NewVersion(int side)
{
    // Pairs a fresh stamp with the side's present one but stores only the counter; the side
    // changes when SetVersion is called. With the counter at 4 and the side at 2, this gives {5,
    // 2}.
    return {++actionCounter_, version_[side]};
}

void ComparisonSession::MarkSideSaved(int side)
{
    // Modified means that the two stamps differ, so undoing past a save marks the side modified
    // again: saved at 7, put back to 5.
    savedVersion_[side] = version_[side];
    if (job_)
        MarkRowsSaved(*job_, side);
    undoStack_.MarkSaved(side);
    Tell([](Listener &l) { l.Refresh(); });
}

bool ComparisonSession::Perform(std::unique_ptr<Action> action)
{
    // Advanced before the action runs, so a listener called from inside it already sees the new
    // revision. An action that does not apply advances it too.
    ++modelRevision_;
    return undoStack_.Push(std::move(action));
}

bool ComparisonSession::Undo()
{
    ++modelRevision_;
    return undoStack_.Undo();
}

bool ComparisonSession::Redo()
{
    ++modelRevision_;
    return undoStack_.Redo();
}

rare::String ComparisonSession::UndoText() const
{
    return ActionText(undoStack_.NextUndo(), StrUndoAction, StrCannotUndo);
}

rare::String ComparisonSession::RedoText() const
{
    return ActionText(undoStack_.NextRedo(), StrRedoAction, StrCannotRedo);
}

bool ComparisonSession::CanGoToDifference() const
{
    // The navigation methods use job_ without a test of their own and rely on this one.
    return state_ == ComparisonState::Compared && job_ && differenceCount_ != 0;
}

std::optional<BlockExtent> ComparisonSession::GoToPreviousDifference(bool wrapAround)
{
    if (!CanGoToDifference())
        return std::nullopt;
    return GoTo(job_->PreviousDifference(currentRow_, wrapAround));
}

std::optional<BlockExtent> ComparisonSession::GoToNextDifference(bool wrapAround)
{
    if (!CanGoToDifference())
        return std::nullopt;
    return GoTo(job_->NextDifference(currentRow_, wrapAround));
}

std::optional<BlockExtent> ComparisonSession::GoTo(std::optional<BlockExtent> found)
{
    if (!found)
        return std::nullopt;
    // Set before the listener is told, so that it finds the new current row when it redraws.
    SetCurrentRow(static_cast<int>(found->first));
    Tell([&found](Listener &l) {
        l.ShowRows(static_cast<int>(found->first), static_cast<int>(found->last));
    });
    return found;
}

bool ComparisonSession::SwapSides()
{
    if (state_ != ComparisonState::Compared || !job_)
        return false;
    // Rows, undo history, paths and both sets of stamps must change sides together, or an undo
    // would act on the wrong file. The current row, current side and difference count are left
    // alone.
    job_->SwapSides();
    ++modelRevision_;
    undoStack_.SwapSides();
    std::swap(paths_[LeftSide], paths_[RightSide]);
    // The stamps follow their files: a modified side stays modified, and an
    // undo puts back the version of the side it now names.
    std::swap(version_[LeftSide], version_[RightSide]);
    std::swap(savedVersion_[LeftSide], savedVersion_[RightSide]);
    Tell([](Listener &l) { l.StateChanged(); });
    return true;
}

} // namespace lmx
