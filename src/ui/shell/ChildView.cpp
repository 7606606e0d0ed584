/*
 * Arranges a comparison window's path boxes, buttons, indicators, results and summary strip, and
 * passes their events to the frame. Layout is the centre: it collects sizes, settings and session
 * state, lets helper functions work out the rectangles and applies them; resizing, a moved
 * divider, a swap and Refresh all lead to it. A changed box text updates the title and is stored,
 * Enter starts the comparison, and a new current row in the view or strip is reported to the
 * frame. SetView has to come before a comparison is shown, as it makes the strip and connects the
 * view.
 */
#include "src/ui/shell/ChildView.h"

#include "gui/BoxChoosers.h"
#include "gui/DroppedNames.h"
#include "gui/HistoryComboBox.h"
#include "gui/HoverButton.h"
#include "gui/StaticImage.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/ChildFrame.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/DiffView.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/shell/PaneLayout.h"
#include "src/ui/shell/PaneTitle.h"
#include "src/ui/shell/ResultsView.h"
#include "src/ui/shell/SummaryView.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace lmx {

namespace {

// An id without an image in the resources gives a null pixmap, not an error.
QPixmap BundleImage(int id)
{
    return QPixmap(QStringLiteral(":/images/image-%1.png").arg(id));
}

} // namespace

ChildView::ChildView(ChildFrame &frame)
    : QWidget(&frame)
    , frame_(frame)
    , results_(new ResultsView(this))
{
    results_->setObjectName(QStringLiteral("ResultsView"));
    const QPixmap browse = BundleImage(166);
    const QPixmap browseHot = BundleImage(167);
    const QPixmap modified = BundleImage(156);
    const QPixmap second = BundleImage(157);
    for (int side = 0; side < 3; ++side) {
        auto *box = new HistoryComboBox(this);
        box->setObjectName(QString::number(BoxIds[side]));
        // UpdateTitle reads all three boxes, so no box may report a changed text before this loop
        // has filled boxes_.
        connect(box, &HistoryComboBox::TextChanged, this, [this, side] {
            UpdateTitle();
            StoreSide(side);
        });
        connect(box, &HistoryComboBox::EnterPressed, &frame_, &ChildFrame::Compare);
        boxes_[side] = box;

        auto *button = new HoverButton(this);
        button->setObjectName(QString::number(ButtonIds[side]));
        button->SetImages(browse, browseHot);
        connect(button, &QToolButton::clicked, this, [this, side] { Browse(side); });
        buttons_[side] = button;

        auto *indicator = new StaticImage(this);
        indicator->setObjectName(QString::number(IndicatorIds[side]));
        // Image 0 is the modified mark and 1 the second picture; -1 selects neither, which matches
        // Layout, where a negative index means no indicator.
        indicator->SetImage(1, second);
        indicator->SetImage(0, modified);
        indicator->Show(-1);
        indicator->hide();
        indicators_[side] = indicator;
    }
    // Tab goes through the boxes and buttons in the order they stand.
    for (int side : {0, 1, 2}) {
        setTabOrder(boxes_[side], buttons_[side]);
        if (side < 2)
            setTabOrder(buttons_[side], boxes_[side + 1]);
    }
}

ChildView::~ChildView() = default;

DiffView *ChildView::View() const
{
    return results_->View();
}

void ChildView::SetView(DiffView *view)
{
    // The view must not be null, as the strip takes it by reference. Call this once: each call
    // makes another strip and another set of connections.
    results_->SetView(view);
    summary_ = new SummaryView(frame_.Session(), *view, this);
    summary_->setObjectName(QStringLiteral("SummaryView"));
    summary_->hide();
    connect(view, &DiffView::FilesDropped, this, &ChildView::OnPaneDrop);
    // The top row is placed by the divider positions, so a moved divider needs a whole new layout.
    connect(view, &DiffView::DividerMoved, this, &ChildView::Layout);
    connect(view, &DiffView::CurrentChanged, &frame_, &ChildFrame::CurrentChanged);
    connect(summary_, &SummaryView::CurrentChanged, &frame_, &ChildFrame::CurrentChanged);
    connect(view, &DiffView::ContextMenuRequested, this, &ChildView::ShowContextMenu);
}

void ChildView::ShowCurrentRow()
{
    if (summary_)
        summary_->Refresh();
}

void ChildView::ShowContextMenu(const QPoint &position)
{
    const DiffView *view = View();
    auto *main = qobject_cast<MainFrame *>(window());
    QMenu *menu = view && main ? main->ContextMenu(view->ContextMenuId()) : nullptr;
    // The position arrives in the view's coordinates, while exec wants screen coordinates; it
    // returns once the menu has closed.
    if (menu)
        menu->exec(view->mapToGlobal(position));
}

void ChildView::SetHint(const QString &hint)
{
    hint_ = hint;
    for (HistoryComboBox *box : boxes_)
        box->SetHint(hint);
}

void ChildView::SetPath(int side, const QString &path)
{
    boxes_[side]->SetText(path);
}

QString ChildView::PathOf(int side) const
{
    return boxes_[side]->Text();
}

QString ChildView::ComparedPath(int side) const
{
    return ToQString(BoxTextPath(PathOf(side)));
}

void ChildView::UpdateTitle()
{
    std::array<QString, 3> names;
    for (int side = 0; side < 3; ++side) {
        const QString text = PathOf(side);
        TitleSide shown;
        // A text that is no valid path leaves shortName empty; SideTitleName gets the hint along
        // with it.
        shown.usable = ValidatePath(text);
        // A name's escaped bytes show as U+FFFD.
        if (shown.usable)
            shown.shortName = ToQString(rare::DisplayText(FromQString(ShortName(text))));
        shown.modified = frame_.Session().IsSideModified(side);
        names[side] = SideTitleName(shown, hint_);
    }
    // All three names are passed whether or not the merge pane shows; ComposeTitle learns that
    // from the flag.
    frame_.SetTitle(ComposeTitle(names, LiveSettings().ShowMergePane()));
}

void ChildView::StoreSide(int side)
{
    boxes_[side]->StoreText();
}

void ChildView::CommitSide(int side)
{
    // An invalid path is not committed, yet Refresh still stores its text through StoreSide.
    if (ValidatePath(PathOf(side)))
        boxes_[side]->Commit();
}

void ChildView::RestoreSide(int side)
{
    boxes_[side]->RestoreText();
}

void ChildView::Refresh()
{
    for (int side = 0; side < 3; ++side)
        CommitSide(side);
    for (int side = 0; side < 3; ++side)
        StoreSide(side);
    Layout();
}

void ChildView::Layout()
{
    const AppSettings &settings = LiveSettings();
    PaneMeasures measures;
    measures.client = size();
    // The first box and button stand for all three, which are made alike in the constructor.
    measures.boxHeight = boxes_[0]->sizeHint().height();
    measures.button = buttons_[0]->sizeHint();
    measures.viewSummary = settings.ViewSummary();
    // The results are laid out first, so that the divider positions read below belong to the new
    // size and not to the former one.
    results_->setGeometry(ResultsArea(measures));
    results_->Layout();

    const DiffView *view = View();
    const bool threePanes = settings.ShowMergePane();
    TopRowInput input;
    if (view) {
        // With two panes both inputs get the position of divider 0; with the merge pane they get
        // those of dividers 1 and 2.
        input.divider1 = view->DividerX(threePanes ? 1 : 0);
        input.divider2 = view->DividerX(threePanes ? 2 : 0);
    }
    input.showMergePane = threePanes;
    std::array<int, 3> images{};
    for (int side = 0; side < 3; ++side) {
        images[side] = SideIndicator(side);
        input.indicatorShown[side] = images[side] >= 0;
    }
    const TopRowPlacement placement = PlaceTopRow(measures, input);
    // A widget without a rectangle is hidden and keeps its old geometry until a later layout gives
    // it a new one.
    for (int side = 0; side < 3; ++side) {
        if (placement.boxes[side])
            boxes_[side]->MoveKeepingText(*placement.boxes[side]);
        boxes_[side]->setVisible(placement.boxes[side].has_value());
        if (placement.buttons[side])
            buttons_[side]->setGeometry(*placement.buttons[side]);
        buttons_[side]->setVisible(placement.buttons[side].has_value());
        indicators_[side]->Show(images[side]);
        if (placement.indicators[side])
            indicators_[side]->setGeometry(*placement.indicators[side]);
        indicators_[side]->setVisible(placement.indicators[side].has_value());
    }

    SummaryInput summary;
    const ComparisonSession &session = frame_.Session();
    summary.compared = session.State() == ComparisonState::Compared;
    // There may be no job yet, so it is tested before its rows are counted; a comparison with no
    // items counts as having no rows.
    summary.hasRows = session.Job() && session.Job()->ItemCount() > 0;
    if (view) {
        summary.needsVerticalScrollBar = view->NeedsVerticalScrollBar();
        summary.totalRowHeight = view->TotalHeight();
    }
    summary.arrowHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // No area for the strip becomes a null rectangle, which the test below takes as the sign to
    // hide it.
    summaryRect_ = SummaryArea(measures, summary).value_or(QRect());
    if (summary_) {
        // A strip that stays where it was repaints only when what it shows
        // changed; one that moves is repainted there.
        if (summaryRect_.isNull()) {
            summary_->hide();
        } else {
            if (summary_->geometry() != summaryRect_)
                summary_->setGeometry(summaryRect_);
            summary_->show();
            summary_->Refresh();
        }
    }
    // The etched lines depend on settings and on the maximized state, so the pane repaints even
    // when none of its children moved.
    update();
}

void ChildView::SwapSides()
{
    // The session swaps first, so that the final title pairs each path with the modified mark that
    // moved with it. The left text is kept aside before its box is overwritten: "a" and "b" become
    // "b" and "a".
    frame_.SwapSides();
    const QString left = PathOf(LeftSide);
    SetPath(LeftSide, PathOf(RightSide));
    SetPath(RightSide, left);
    UpdateTitle();
    StoreSide(LeftSide);
    StoreSide(RightSide);
    Layout();
}

void ChildView::OnPaneDrop(int side, const QList<QUrl> &urls)
{
    // One dropped name goes into the box of the side it fell on; several are handed to the main
    // window together, and an empty list does nothing.
    if (urls.size() == 1) {
        boxes_[side]->TakeDroppedPath(LocalPathOf(urls.front()));
    } else if (urls.size() > 1) {
        if (auto *main = qobject_cast<MainFrame *>(window()))
            main->OpenDropped(urls);
    }
}

bool ChildView::Update(int id, CommandState &state)
{
    if (id == ID_SWAP_SIDES) {
        // Never while a job builds the model for the present order: its
        // rows would arrive under the other boxes.
        state.enabled = frame_.Session().State() != ComparisonState::Comparing;
        return true;
    }
    if (id == BrowseCommandId()) {
        state.enabled = true;
        return true;
    }
    // False lets the frame go on to its own commands.
    return false;
}

void ChildView::Handle(int id)
{
    CommandState state;
    if (!Update(id, state) || !state.enabled)
        return;
    // Two ids get past the check above, so whatever is not the swap is the browse command. A
    // command added to Update needs a branch of its own here.
    if (id == ID_SWAP_SIDES)
        SwapSides();
    else
        Browse(frame_.Session().CurrentSide());
}

void ChildView::paintEvent(QPaintEvent *)
{
    // A maximized window shows no border of its own: etched lines part the
    // pane from the tabs above (when they are off) and the status bar below.
    const QMdiSubWindow *window = frame_.SubWindow();
    if (!window || !window->isMaximized())
        return;
    const AppSettings &settings = LiveSettings();
    QPainter painter(this);
    // Each etched line is two pixels high, dark above light. At a height of 150 the lower one
    // starts at 148 and fills rows 148 and 149, the last two of the pane.
    auto etch = [&](int y) {
        painter.fillRect(QRect(0, y, width() + 1, 1), palette().color(QPalette::Dark));
        painter.fillRect(QRect(0, y + 1, width() + 1, 1), palette().color(QPalette::Light));
    };
    if (!settings.ViewTabs())
        etch(0);
    if (settings.ViewStatusBar())
        etch(height() - 2);
}

void ChildView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The widget already has its new size when this event arrives, so Layout can take it from
    // size().
    Layout();
}

} // namespace lmx
