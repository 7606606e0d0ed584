/*
 * Carries one comparison from its start to the shown result and routes the window's commands.
 * Compare gets a job from the concrete frame and starts it in the session with a sink from the
 * relay; the finished job comes back through ComparisonDone, may wait in held_, and ends in
 * Finish, which completes the session and then places, focuses and lays out the view. The start
 * token travels with the job, so an outdated result leaves the window as it is. Update and Handle
 * both ask the pane first. A pane must be installed before OpenPaths or Compare, which use it
 * without a check.
 */
#include "src/ui/shell/ChildFrame.h"

#include "gui/HistoryComboBox.h"
#include "rare/DesktopServices.h"
#include "rare/FileSystem.h"
#include "rare/Report.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/options/OptionsDialog.h"
#include "src/ui/print/PageContent.h"
#include "src/ui/print/PrintCommand.h"
#include "src/ui/print/PrintPreview.h"
#include "src/ui/print/ViewPageContent.h"
#include "src/ui/shell/Captions.h"
#include "src/ui/shell/ChildView.h"
#include "src/ui/shell/ColourEvents.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/DiffView.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/shell/MenuIcons.h"
#include "src/ui/shell/Prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <cerrno>
#include <chrono>

namespace lmx {

ChildFrame::ChildFrame(Kind kind, QWidget *parent)
    : QWidget(parent)
    , kind_(kind)
    , session_(this)
{
    setMinimumSize(MinimumWidth, MinimumHeight);
    // The views paint with the colours of the moment, so a repaint of the
    // frame (which repaints the views inside it) shows new ones.
    connect(&ColourEvents::Instance(), &ColourEvents::ColoursChanged, this,
            qOverload<>(&QWidget::update));
    // One start of the timer must finish one held job; a repeating timer would call FinishHeld
    // again with an empty held_.
    heldTimer_.setSingleShot(true);
    connect(&heldTimer_, &QTimer::timeout, this, &ChildFrame::FinishHeld);
}

// Left to QWidget, the pane would be deleted as a child widget only after the members, session_
// among them, are gone.
ChildFrame::~ChildFrame()
{
    // The pane and its view read the session: they go while it still exists.
    delete pane_;
}

int ChildFrame::MenuId() const
{
    return kind_ == Kind::File ? 101 : 103;
}

QIcon ChildFrame::KindIcon() const
{
    return WindowIcon(MenuId());
}

QMdiSubWindow *ChildFrame::SubWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

DiffView *ChildFrame::View() const
{
    return pane_ ? pane_->View() : nullptr;
}

void ChildFrame::InstallPane(ChildView *pane)
{
    // Meant to be called once: a widget takes a single layout, and the destructor deletes just the
    // pane that pane_ names.
    pane_ = pane;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane_);
    // Focus given to the frame itself lands in the left path box.
    setFocusProxy(&pane_->Box(LeftSide));
    pane_->UpdateTitle();
}

bool ChildFrame::CanDiscard()
{
    return true;
}

bool ChildFrame::IsSideWritable(int) const
{
    return session_.Job() != nullptr;
}

void ChildFrame::OpenPaths(const rare::String &left, const rare::String &right)
{
    pane_->SetPath(LeftSide, ToQString(left));
    pane_->SetPath(RightSide, ToQString(right));
    Compare();
}

// CanDiscard stands last in the test because an override may ask the user there; while a
// comparison or a print run refuses the start anyway, no question appears.
void ChildFrame::Compare()
{
    // Once started, a comparison runs to its end: a second start (Enter in a
    // box) would replace the model under the first one's undo entries.
    if (session_.State() == ComparisonState::Comparing || IsPrinting() || !CanDiscard())
        return;
    if (!relay_) {
        LMX_WARNING("no completion relay: the comparison cannot start");
        return;
    }
    // The job is made before the session is touched, so when there is none the present result
    // stays on show.
    std::unique_ptr<ComparisonJob> job = MakeComparison();
    if (!job)
        return;
    // The session calls the lambda with the token of this start, and the sink made from it brings
    // that token back to ComparisonDone.
    session_.Start(std::move(job),
                   [this](StartToken token) { return relay_->SinkFor(this, token); });
    // Refresh comes after the start, so the boxes are committed for a comparison that really began
    // and not for a refused one.
    pane_->Refresh();
}

void ChildFrame::SwapSides()
{
    if (!IsPrinting())
        session_.SwapSides();
}

void ChildFrame::LayoutPane()
{
    if (pane_)
        pane_->Layout();
}

void ChildFrame::CurrentChanged()
{
    if (pane_)
        pane_->ShowCurrentRow();
    emit SessionChanged();
}

std::vector<ChildFrame *> ChildFrame::Frames()
{
    QMdiSubWindow *own = SubWindow();
    QMdiArea *area = own ? own->mdiArea() : nullptr;
    // Outside an area the frame answers with itself, so a loop over Frames still reaches its own
    // pane.
    if (!area)
        return {this};
    std::vector<ChildFrame *> frames;
    for (QMdiSubWindow *window : area->subWindowList()) {
        if (auto *frame = qobject_cast<ChildFrame *>(window->widget()))
            frames.push_back(frame);
    }
    return frames;
}

void ChildFrame::RelayoutViews()
{
    if (LiveSettings().MaximizeChildren()) {
        LayoutPane();
        return;
    }
    for (ChildFrame *frame : Frames())
        frame->LayoutPane();
}

bool ChildFrame::OpenWithShell(const rare::String &path)
{
    // The opener answers only whether it worked: a path that names nothing
    // is found out first, so that the message can name the system's reason.
    rare::String reason;
    rare::FileInfo info;
    // ErrorText gets errno straight after the failed lookup; another call in between could
    // overwrite it.
    if (!rare::GetFileInfo(path, info))
        reason = rare::ErrorText(errno);
    else if (rare::OpenDocument(path))
        return true;
    else
        reason = rare::LoadResString(StrNoProgram);
    rare::CurrentDesktopServices().ShowError(
        rare::LoadResStringFormatted(StrOpenFailed, rare::DisplayText(path), reason));
    return false;
}

void ChildFrame::SetTitle(const QString &title)
{
    // An unchanged title stops here, so the pane may call UpdateTitle as often as it likes without
    // setting off TitleChanged.
    if (title == title_)
        return;
    title_ = title;
    // title_ keeps the raw text and the widgets get the doubled one: "a[*]b" is set as "a[*][*]b".
    const QString shown = WindowTitleText(title);
    setWindowTitle(shown);
    if (QMdiSubWindow *window = SubWindow())
        window->setWindowTitle(shown);
    emit TitleChanged();
}

void ChildFrame::Activated()
{
    // The flag is cleared before the layout, so an activation that arrives meanwhile does not
    // repeat the first-time work.
    if (firstActivation_) {
        firstActivation_ = false;
        LayoutPane();
        if (pane_)
            pane_->UpdateTitle();
    }
    FocusOnActivation();
}

void ChildFrame::FocusOnActivation()
{
    DiffView *view = View();
    if (!view)
        return;
    if (session_.State() == ComparisonState::Compared) {
        view->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A box or button of the pane keeps the focus it has.
    const QWidget *focus = QApplication::focusWidget();
    // isAncestorOf is false for the widget itself, hence the separate comparison with the view.
    // Focus in the view or inside it does not count as kept: before a result exists it moves on to
    // the left box.
    if (focus && pane_->isAncestorOf(focus) && !view->isAncestorOf(focus) && focus != view)
        return;
    pane_->Box(LeftSide).setFocus(Qt::OtherFocusReason);
}

void ChildFrame::FocusView()
{
    // Focusing a widget of a window behind the current one would bring that
    // window to the front: a comparison ending there must not.
    QMdiSubWindow *own = SubWindow();
    QMdiArea *area = own ? own->mdiArea() : nullptr;
    // Without an area there is no other window to bring forward, and the view simply takes the
    // focus.
    if (area && area->currentSubWindow() != own)
        return;
    if (DiffView *view = View())
        view->setFocus(Qt::OtherFocusReason);
}

// ---- Printing

MainFrame *ChildFrame::Main() const
{
    return qobject_cast<MainFrame *>(window());
}

std::unique_ptr<PageContent> ChildFrame::MakePageContent()
{
    // Null tells Print and Preview that there is nothing to print, and both then return without a
    // dialog or a preview.
    DiffView *view = View();
    if (!view || !view->IsCompared())
        return nullptr;
    return std::make_unique<ViewPageContent>(*view);
}

bool ChildFrame::IsPrinting() const
{
    const MainFrame *main = Main();
    // A preview object that still exists does not lock the window by itself; the main frame must
    // also be showing that very one. preview_ turns null when the object is deleted.
    return printing_ || (preview_ && main && main->Preview() == preview_);
}

bool ChildFrame::CanPrint() const
{
    return session_.State() == ComparisonState::Compared && !IsPrinting();
}

void ChildFrame::Print()
{
    if (!CanPrint())
        return;
    // Indexes 0 and 2 are the left and right paths; the path of side 1 is not handed to the print
    // document.
    PrintDocument document{title_, session_.Paths()[0], session_.Paths()[2], MakePageContent()};
    if (!document.content)
        return;
    // The flag returns to its former value on every way out of the scope. While it is set,
    // IsPrinting makes Compare, SwapSides and closeEvent refuse, so the rows being printed stay in
    // place while dialogs handle events.
    const QScopedValueRollback<bool> busy(printing_, true);
    PrintComparison(window(), document);
}

void ChildFrame::Preview()
{
    MainFrame *main = Main();
    if (!main || !CanPrint())
        return;
    PrintDocument document{title_, session_.Paths()[0], session_.Paths()[2], MakePageContent()};
    if (!document.content)
        return;
    auto *preview = new PrintPreview(std::move(document));
    // Set before BeginPreview, so that IsPrinting holds as soon as the main frame reports this
    // preview as shown.
    preview_ = preview;
    // Print... in the preview ends it, then prints as the command does.
    connect(
        preview, &PrintPreview::PrintRequested, this,
        [this] {
            // The preview ends first because CanPrint refuses while the main frame still shows it.
            // The queued connection runs this from the event loop, after the preview has returned
            // from emitting its signal, so it is not ended in the middle of its own code.
            if (MainFrame *frame = Main())
                frame->EndPreview();
            Print();
        },
        Qt::QueuedConnection);
    main->BeginPreview(preview);
}

// ---- Closing

void ChildFrame::closeEvent(QCloseEvent *event)
{
    // QMdiSubWindow closes its inner widget first, so ignoring the event here keeps the whole
    // sub-window open. During printing the user is not asked about unsaved sides, as the close is
    // refused anyway.
    if (IsPrinting() || !CanDiscard()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- Completion

void ChildFrame::ComparisonDone(StartToken token, std::unique_ptr<ComparisonJob> job,
                                ResultCode code)
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is changed, so the elapsed time cannot
    // come out negative.
    const auto elapsed =
        duration_cast<milliseconds>(steady_clock::now() - session_.StartTime()).count();
    // A success after 50 ms is held for 150 ms more; one after 200 ms or later goes straight on.
    // Failures and jobs whose token is no longer awaited are passed on at once.
    if (token == session_.Awaited() && code == ResultCode::Done && elapsed < MinimumComparingMs) {
        // One slot is enough: Compare refuses a start while the session is comparing, and Complete
        // has yet to run for the held job.
        held_ = Held{token, std::move(job), code};
        heldTimer_.start(static_cast<int>(MinimumComparingMs - elapsed));
        return;
    }
    Finish(token, std::move(job), code);
}

void ChildFrame::FinishHeld()
{
    // held_ is emptied before Finish runs, since the message shown there may let other events in;
    // clearing it afterwards could throw away a completion held in the meantime.
    Held held = std::move(held_);
    held_ = Held();
    Finish(held.token, std::move(held.job), held.code);
}

void ChildFrame::Finish(StartToken token, std::unique_ptr<ComparisonJob> job, ResultCode code)
{
    AppSettings &settings = LiveSettings();
    const ComparisonSession::Completion done =
        session_.Complete(token, std::move(job), code, settings.ScrollToFirst());
    // An outdated completion must not scroll the view, take the focus or use up the
    // CloseWhenIdentical setting.
    if (!done.latest)
        return;
    PlaceView(done);
    FocusView();
    LayoutPane();
    if (settings.IdenticalMessage() && done.identical) {
        ShowIdenticalMessage();
        if (settings.CloseWhenIdentical()) {
            if (auto *main = qobject_cast<MainFrame *>(window()))
                main->PostClose();
        }
    }
    // CloseWhenIdentical serves one completion: it is cleared whatever the result was, so a later
    // identical comparison does not close the main window too.
    settings.SetCloseWhenIdentical(false);
}

void ChildFrame::PlaceView(const ComparisonSession::Completion &completion)
{
    DiffView *view = View();
    if (!view)
        return;
    if (!completion.shownRows) {
        view->ResetScroll(completion.samePaths);
        return;
    }
    // With rows to show, samePaths plays no part: the reset gets false and the rows decide the
    // position. A first difference in rows 40 to 45 is shown through EnsureRangeVisible(40, 45).
    view->ResetScroll(false);
    if (completion.shownRows->first == 0)
        view->EnsureVisible(0); // row 0 begins a difference
    else
        view->EnsureRangeVisible(completion.shownRows->first, completion.shownRows->last);
}

void ChildFrame::CompareContainingFolders()
{
    auto *main = qobject_cast<MainFrame *>(window());
    if (!main)
        return;
    // The paths are the session's, not the texts now in the boxes: for /a/x.txt and /b/y.txt the
    // folders /a and /b are compared.
    const auto &paths = session_.Paths();
    main->OpenFolderComparison(rare::ParentFolder(paths[LeftSide]),
                               rare::ParentFolder(paths[RightSide]));
}

// ---- What the session tells

void ChildFrame::StateChanged()
{
    // The pane must have its view by the time the session reports anything: here and in Refresh,
    // View() is used without a check.
    if (pane_) {
        pane_->UpdateTitle();
        pane_->Layout();
        pane_->View()->StateChanged();
    }
    emit SessionChanged();
}

void ChildFrame::ShowRows(int first, int last)
{
    if (DiffView *view = View()) {
        pane_->UpdateTitle(); // an edit marks its side modified
        FocusView();
        view->EnsureRangeVisible(first, last);
        LayoutPane();
        view->update();
    }
    emit SessionChanged();
}

void ChildFrame::Refresh()
{
    if (pane_) {
        pane_->UpdateTitle();
        pane_->Layout();
        pane_->View()->update();
    }
    emit SessionChanged();
}

// ---- Commands

bool ChildFrame::Update(int id, CommandState &state)
{
    // A command the pane knows never reaches the switch, so a case below cannot change its state.
    // False at the end tells the caller that neither of them knows the id.
    if (pane_ && pane_->Update(id, state))
        return true;
    switch (id) {
    case ID_WINDOW_CLOSE:
        state.enabled = !IsPrinting();
        return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
        state.enabled = CanPrint();
        return true;
    case ID_OPTIONS:
    case ID_VIEW_MERGE_PANE:
        state.enabled = true;
        if (id == ID_VIEW_MERGE_PANE)
            state.checked = LiveSettings().ShowMergePane();
        return true;
    case ID_COMPARE:
        // The same tests as in Compare, except CanDiscard: it may ask the user, which must not
        // happen while a menu is being updated.
        state.enabled = session_.State() != ComparisonState::Comparing && !IsPrinting();
        return true;
    case ID_PREVIOUS_DIFFERENCE:
    case ID_NEXT_DIFFERENCE:
        state.enabled = session_.CanGoToDifference();
        return true;
    case ID_COMPARE_FOLDERS:
        state.enabled = session_.State() == ComparisonState::Compared;
        return true;
    case ID_EDIT_UNDO:
        state.enabled = session_.CanUndo();
        state.text = ToQString(session_.UndoText());
        return true;
    case ID_EDIT_REDO:
        state.enabled = session_.CanRedo();
        state.text = ToQString(session_.RedoText());
        return true;
    default:
        return false;
    }
}

void ChildFrame::Handle(int id)
{
    if (pane_) {
        CommandState paneState;
        // It is enough that the pane knows the command, enabled or not; paneState is dropped
        // because the pane's own Handle checks it again. A disabled pane command therefore ends
        // there.
        if (pane_->Update(id, paneState)) {
            pane_->Handle(id);
            return;
        }
    }
    CommandState state;
    // The state is asked anew, so a disabled command does nothing, whichever way it was sent.
    if (!Update(id, state) || !state.enabled)
        return;
    AppSettings &settings = LiveSettings();
    switch (id) {
    case ID_WINDOW_CLOSE:
        // Closing goes through closeEvent, which may still refuse.
        if (QMdiSubWindow *window = SubWindow())
            window->close();
        break;
    case ID_FILE_PRINT:
        Print();
        break;
    case ID_FILE_PRINT_PREVIEW:
        Preview();
        break;
    case ID_OPTIONS:
        RunOptionsDialog(*this);
        FocusView();
        break;
    case ID_COMPARE:
        Compare();
        break;
    case ID_PREVIOUS_DIFFERENCE:
        session_.GoToPreviousDifference(settings.WrapAround());
        break;
    case ID_NEXT_DIFFERENCE:
        session_.GoToNextDifference(settings.WrapAround());
        break;
    case ID_COMPARE_FOLDERS:
        CompareContainingFolders();
        break;
    case ID_EDIT_UNDO:
        session_.Undo();
        break;
    case ID_EDIT_REDO:
        session_.Redo();
        break;
    case ID_VIEW_MERGE_PANE:
        settings.SetShowMergePane(!settings.ShowMergePane());
        // Every window's title names the merge side or not, so every pane
        // follows.
        for (ChildFrame *frame : Frames()) {
            if (ChildView *pane = frame->Pane()) {
                pane->UpdateTitle();
                pane->Layout();
                pane->View()->update();
            }
        }
        break;
    default:
        break;
    }
}

} // namespace lmx
