// What a comparison window keeps besides its widgets: the life of its
// comparison (nothing compared yet, comparing, failed, compared), the model
// adopted from the finished job, the current row and side, the difference
// count, the version stamps that tell which sides were changed, and the undo
// history.  The window draws what the session holds and routes the user's
// commands to it; the session tells it what to redraw through a Listener.
//
// A session lives on the user-interface thread and is used there only.  The
// job it started runs on its own worker and comes back through the window's
// CompletionSink, which hands it to Complete on the user-interface thread.
#pragma once

#include "rare/String.h"
#include "src/engine/edit/UndoStack.h"
#include "src/engine/job/ComparisonHost.h"
#include "src/engine/job/ComparisonJob.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace lmx {

enum class ComparisonState : int {
    NothingCompared = 0,
    Comparing = 1,
    Failed = 2,
    Compared = 3,
};

// Names one start of a session's comparison; a completion carries it back.
// Tokens of one session grow with every start; 0 names none.
using StartToken = std::uint64_t;

class ComparisonSession final : public ComparisonHost
{
public:
    // What the window does for the session.  Every call comes on the
    // user-interface thread, from inside a session operation; the defaults do
    // nothing.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The state, the model or the paths changed (a start, a completion,
        // an exchange of the sides): titles, panes and commands follow.
        virtual void StateChanged() {}
        // The current row moved to first (an edit, or the way to a
        // difference): the results view takes the focus, brings rows
        // first..last into view and redraws; the selection pane refreshes.
        virtual void ShowRows(int first, int last)
        {
            (void)first;
            (void)last;
        }
        // Rows changed their marks where they are (a side was saved).
        virtual void Refresh() {}
    };

    // The rows a completion wants brought into view.
    struct RowRange
    {
        int first = 0;
        int last = 0;
        friend bool operator==(const RowRange &, const RowRange &) = default;
    };

    // What a completion did, for the window to place its views.
    struct Completion
    {
        // False when the completion was not of the latest start: the job was
        // destroyed and nothing changed.
        bool latest = false;
        // The model compares the same two paths as the one before it: the
        // views keep their scroll position.
        bool samePaths = false;
        // With scroll-to-first and a difference: the rows to bring into view
        // (the current row is their first).  Otherwise the views reset their
        // scroll position, keeping it when samePaths.
        std::optional<RowRange> shownRows;
        // Compared without a difference (the identical-files message).
        bool identical = false;
    };

    // Makes the sink that takes the job of one start back to Complete.
    using SinkMaker = std::function<std::unique_ptr<CompletionSink>(StartToken)>;

    // The listener is borrowed and must outlive the session; null for none.
    explicit ComparisonSession(Listener *listener = nullptr);
    ComparisonSession(const ComparisonSession &) = delete;
    ComparisonSession &operator=(const ComparisonSession &) = delete;
    // A comparison still running is cancelled; its completion (Cancelled)
    // finds no session and is dropped by the window's relay.
    ~ComparisonSession() override;

    // The common start, after the window made sure nothing is to be kept:
    // the state becomes Comparing; the model, the undo history and the
    // version stamps go (the action counter stays); a comparison still
    // running is cancelled, and its completion no longer counts.  The paths and the current row
    // stay, so that a recomparison of the same files keeps its place.  Answers the token the
    // completion of this start must bring.
    StartToken Begin();
    // Begin, then runs `job` on a worker of its own with the sink that
    // makeSink makes for the new token, keeping its cancel request until the
    // completion.
    StartToken Start(std::unique_ptr<ComparisonJob> job, const SinkMaker &makeSink);
    // The job of start `token` finished with `code`.  Only the latest start
    // counts: any other completion destroys its job and changes nothing.
    // Code 0 adopts the job (state Compared; the current row is kept, clamped,
    // when the job compares the same paths, else row 0); any other code
    // destroys it (state Failed, no paths, row, side and count 0; for
    // Cancelled, a job stopped from outside as at quitting, the window shows
    // no message).  With scrollToFirst and a difference, the current row
    // becomes the first difference's first row.
    Completion Complete(StartToken token, std::unique_ptr<ComparisonJob> job, ResultCode code,
                        bool scrollToFirst);

    ComparisonState State() const { return state_; }
    // The token of the start whose completion is awaited; 0 for none.
    StartToken Awaited() const { return running_; }
    // Changes whenever the rows may have changed: a model adopted or
    // dropped, an action performed, undone or redone, the sides exchanged.
    // A view that keeps something computed from the rows compares it.
    std::uint64_t ModelRevision() const { return modelRevision_; }
    // The code of the last completion that counted; Done before any.
    ResultCode LastResult() const { return lastResult_; }
    // The adopted model; null while there is none.
    ComparisonJob *Job() const { return job_.get(); }
    // Sides 0 and 2: the paths the model was made from; empty after a failure.
    const std::array<rare::String, SideCount> &Paths() const { return paths_; }
    // When the latest comparison was started.
    std::chrono::steady_clock::time_point StartTime() const { return startTime_; }

    int CurrentRow() const { return currentRow_; }
    // The current row's object; null without a model or rows.
    ResultItem *CurrentItem() const;
    void SetCurrentRow(int row) override;
    int CurrentSide() const override { return currentSide_; }
    void SetCurrentSide(int side) override { currentSide_ = side; }
    // Tells the listener to show the current row (after an edit).
    void ShowCurrentRow() override;

    int DifferenceCount() const { return differenceCount_; }
    int CountDifferences(int first, int last) const override;
    void AdjustDifferenceCount(int delta) override { differenceCount_ += delta; }
    // The count over all rows, again.
    void RecountDifferences();

    Versions NewVersion(int side) override;
    void SetVersion(int side, std::uint16_t value) override { version_[side] = value; }
    std::uint16_t Version(int side) const { return version_[side]; }
    std::uint16_t SavedVersion(int side) const { return savedVersion_[side]; }
    // The side changed since it was loaded or last saved.
    bool IsSideModified(int side) const { return version_[side] != savedVersion_[side]; }
    // The side was written out: it is no longer modified, and every row
    // (in the model or held by an action) takes the side's version as its
    // baseline.
    void MarkSideSaved(int side);

    // Executes the action and records it for undo; false (the action
    // destroyed, nothing changed) when it does not apply.
    bool Perform(std::unique_ptr<Action> action);
    bool Undo();
    bool Redo();
    bool CanUndo() const { return undoStack_.CanUndo(); }
    bool CanRedo() const { return undoStack_.CanRedo(); }
    // The captions of the Undo and Redo commands: "Undo <action>" or
    // "Can't Undo", "Redo <action>" or "Can't Redo".
    rare::String UndoText() const;
    rare::String RedoText() const;
    const UndoStack &History() const { return undoStack_; }

    // Whether the previous and next difference commands apply: a model with
    // at least one difference.
    bool CanGoToDifference() const;
    // Makes the first row of the difference before, respectively after, the
    // current row's block current and shows that difference; wrapAround
    // continues at the other end of the rows.  Nothing when there is none
    // (or the commands do not apply).
    std::optional<BlockExtent> GoToPreviousDifference(bool wrapAround);
    std::optional<BlockExtent> GoToNextDifference(bool wrapAround);

    // With a model: the model, the undo history, the paths and the version
    // stamps exchange their sides 0 and 2; false (nothing changed) without
    // one.
    bool SwapSides();

private:
    // Shows the difference that `found` names, if any.
    std::optional<BlockExtent> GoTo(std::optional<BlockExtent> found);
    void DropModel();
    // Asks the running comparison, if any, to stop, and stops awaiting it.
    void CancelRunning();
    template<typename Notify>
    void Tell(Notify notify)
    {
        if (listener_)
            notify(*listener_);
    }

    Listener *listener_;
    ComparisonState state_ = ComparisonState::NothingCompared;
    ResultCode lastResult_ = ResultCode::Done;
    std::chrono::steady_clock::time_point startTime_{};
    StartToken lastToken_ = 0; // the token of the latest start
    StartToken running_ = 0;   // the token whose completion is awaited; 0 none
    // The cancel request of the job started by Start, while it is awaited.
    std::shared_ptr<rare::CancelFlag> runningCancel_;
    std::array<rare::String, SideCount> paths_;
    int currentRow_ = 0;
    int currentSide_ = LeftSide;
    int differenceCount_ = 0;
    std::uint64_t modelRevision_ = 0;
    std::array<std::uint16_t, SideCount> version_{};
    std::array<std::uint16_t, SideCount> savedVersion_{};
    std::uint16_t actionCounter_ = 0; // never reset while the session lives
    // Declared before the undo stack, so that the actions (which point at its
    // rows) go first.
    std::unique_ptr<ComparisonJob> job_;
    UndoStack undoStack_;
};

} // namespace lmx
