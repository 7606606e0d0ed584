/*
 * Shows a comparison as rows in two or three panes, or a message panel while there is no result to
 * show. Painting and input both start from the session's state: without a finished job the keys,
 * presses and wheel go to the base class. Scrolling goes through ScrollRows and ScrollColumns,
 * which move the pixels already on screen and let Qt repaint the exposed strip, so painted rows
 * must depend on the row and not on the scroll history. The current row lives in the session,
 * while markedRow_ remembers where its marker was last painted, so that the old marker can be
 * erased. Where both happen, scroll first and move the current row afterwards.
 */
#include "src/ui/shell/DiffView.h"

#include "gui/QtColour.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/ConnectorPainter.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace lmx {

namespace {

constexpr int IconSize = 32;
// Qt reports wheel turns in eighths of a degree, and a usual notch is 15 degrees, hence 120.
constexpr int WheelNotch = 120;
// The keyboard's context menu opens this far into the current pane.
constexpr int KeyboardMenuIndent = 50;

int WheelLines()
{
    // A setting of zero or less would make the wheel dead or reversed, so it falls back to 2.
    const int lines = QApplication::wheelScrollLines();
    return lines > 0 ? lines : 2;
}

// The panel's background: 0xE1FFFF in the engine's 0x00BBGGRR.
constexpr Colour PanelColour = 0xE1FFFF;

// Averages the channels in whole numbers; the alpha of both colours is dropped and the result is
// opaque.
QColor Mean(const QColor &a, const QColor &b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// Icon::None also ends in the default, so callers must test for it before they ask for a pixmap.
QStyle::StandardPixmap IconPixmap(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case Prompts::Icon::Error:
        return QStyle::SP_MessageBoxCritical;
    case Prompts::Icon::Question:
        return QStyle::SP_MessageBoxQuestion;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

// A frame with its corners cut, one pixel inside `rect`.
QPolygon CutFrame(const QRect &rect)
{
    // QRect's right and bottom are the last pixels inside it, so no minus one is needed. A rect at
    // x 10 with width 100 has r = 109, and its top edge runs from 13 to 106.
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    return QPolygon({QPoint(l + 3, t), QPoint(r - 3, t), QPoint(r, t + 3), QPoint(r, b - 3),
                     QPoint(r - 3, b), QPoint(l + 3, b), QPoint(l, b - 3), QPoint(l, t + 3)});
}

// Measuring and painting both split the text here, so the panel is sized for the same lines that
// are drawn in it.
QStringList MessageLines(int id)
{
    return ToQString(rare::LoadResString(id)).split(QLatin1Char('\n'));
}

} // namespace

DiffView::DiffView(ComparisonSession &session, QWidget *parent)
    : QWidget(parent)
    , session_(session)
    , drag_(std::make_unique<RowDrag>(*this))
{
    // Qt no longer clears the background before a paint, so whatever paintEvent leaves out keeps
    // its old pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive without a pressed button too, or the cursor would not change over a
    // divider.
    setMouseTracking(true);
    setAcceptDrops(true);
    metrics_ = ScreenPaneMetrics();
}

// The unique_ptr needs the complete RowDrag to destroy it, which this file has.
DiffView::~DiffView() = default;

// A finished comparison gives no message; paintEvent then leaves the panel out.
std::optional<PanelMessage> DiffView::ShownMessage() const
{
    const ComparisonSession &session = session_;
    switch (session.State()) {
    case ComparisonState::NothingCompared:
        return PanelMessage{EmptyMessageId(), Prompts::Icon::Information};
    case ComparisonState::Comparing:
        return PanelMessage{StrComparingMessage, Prompts::Icon::None};
    case ComparisonState::Failed:
        return ErrorMessage(session.LastResult());
    case ComparisonState::Compared:
        break;
    }
    return std::nullopt;
}

MessagePanelLayout DiffView::PanelLayoutOf(const PanelMessage &message) const
{
    // PaintMessage draws with this same application font; if the two differed, the text would not
    // fit the measured panel.
    const QFontMetrics metrics(QApplication::font());
    const QStringList lines = MessageLines(message.id);
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return LayOutMessagePanel(size(), widest, static_cast<int>(lines.size()), metrics.height(),
                              message.icon != Prompts::Icon::None);
}

bool DiffView::IsCompared() const
{
    // The state alone is not enough: painting dereferences the job, so it must be there as well.
    return session_.State() == ComparisonState::Compared && session_.Job();
}

int DiffView::RowCount() const
{
    return session_.Job() ? session_.Job()->ItemCount() : 0;
}

void DiffView::SetupFonts()
{
    metrics_ = ScreenPaneMetrics();
}

void DiffView::Remeasure()
{
    SetupFonts();
}

void DiffView::LayoutRows(int height)
{
    // Row height comes from the metrics, so they are renewed before the division. Only whole rows
    // count: a height of 305 with rows of 20 gives 15 visible rows. The count is stored even when
    // nothing is compared, as UpdateScrollBars then returns early.
    Remeasure();
    scroll_.visible = std::max(height, 0) / metrics_.rowHeight;
    UpdateScrollBars();
}

void DiffView::UpdateScrollBars()
{
    if (!IsCompared())
        return;
    // The row count must be current before the clamp, which would otherwise work with the limits
    // of the previous result.
    scroll_.rows = RowCount();
    scroll_.Clamp();
    emit ScrollChanged();
}

bool DiffView::NeedsVerticalScrollBar() const
{
    // The comparison is with whole visible rows, so a last row that is partly cut off already
    // calls for a bar.
    return IsCompared() && RowCount() > scroll_.visible;
}

int DiffView::TotalHeight() const
{
    return RowCount() * metrics_.rowHeight;
}

void DiffView::EnsureVisible(int row)
{
    // The new position is tried on a copy and only the difference is scrolled, so the pixels move
    // and ScrollChanged is sent as for any other scroll. If the copy ends at top 25 and the view
    // is at 10, this becomes ScrollRows(15).
    ScrollPosition target = scroll_;
    target.rows = RowCount();
    target.EnsureVisible(row);
    target.Clamp();
    ScrollRows(target.top - scroll_.top);
}

void DiffView::EnsureRangeVisible(int first, int last)
{
    ScrollPosition target = scroll_;
    target.rows = RowCount();
    target.EnsureRangeVisible(first, last);
    target.Clamp();
    ScrollRows(target.top - scroll_.top);
}

void DiffView::ResetScroll(bool keep)
{
    // The rows may be entirely different now, so everything is repainted instead of moved. Even a
    // kept position is clamped, since the new result may have fewer rows.
    scroll_.rows = RowCount();
    if (!keep) {
        scroll_.column = 0;
        scroll_.top = 0;
    }
    scroll_.Clamp();
    update();
    emit ScrollChanged();
}

void DiffView::ScrollRows(int n, bool redraw)
{
    scroll_.rows = RowCount();
    // A step that the clamp reduces to zero ends here, without a signal or a repaint.
    n = scroll_.ClampRowStep(n);
    if (n == 0)
        return;
    // The position changes before the signal and the pixel move, so listeners and the paint that
    // follows see the new top. A step of 3 with rows of 20 moves the pixels up by 60. With redraw
    // false the caller must see to the repaint.
    scroll_.top += n;
    emit ScrollChanged();
    if (redraw)
        scroll(0, -n * metrics_.rowHeight);
}

void DiffView::ScrollColumns(int n, bool redraw)
{
    if (!CanScrollHorizontally())
        return;
    n = scroll_.ClampColumnStep(n);
    if (n == 0)
        return;
    scroll_.column += n;
    emit ScrollChanged();
    if (!redraw)
        return;
    // Just the text areas of the outer panes are shifted; their margins and the connector strip do
    // not depend on the column. A step of 8 columns at 7 pixels gives dx = -56, moving the text
    // left.
    const PaneGeometry panes = Panes();
    const int dx = -n * metrics_.charWidth;
    const int left0 = panes.PaneLeft(LeftSide) + TextLeftMargin();
    const int right0 = panes.PaneRight(LeftSide) - ConnectorMargin();
    const int left2 = panes.PaneLeft(RightSide) + ConnectorMargin() + TextLeftMargin();
    const int right2 = panes.PaneRight(RightSide);
    scroll(dx, 0, QRect(left0, 0, std::max(right0 - left0, 0), height()));
    scroll(dx, 0, QRect(left2, 0, std::max(right2 - left2, 0), height()));
    // The merge pane lies in the connector band, whose shapes stay put.
    if (panes.ThreePanes()) {
        update(QRect(panes.PaneLeft(MergeSide), 0,
                     panes.PaneRight(MergeSide) - panes.PaneLeft(MergeSide), height()));
    }
}

// Turns each bar action into a relative step, so the bar shares the clamping and pixel moves of
// the other ways to scroll. A drag to position 40 with top at 25 scrolls by 15.
void DiffView::VerticalBarAction(int action, int position)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        ScrollRows(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        ScrollRows(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        // When not even one whole row fits, a page still moves by one row.
        ScrollRows(std::max(scroll_.visible, 1));
        break;
    case QAbstractSlider::SliderPageStepSub:
        ScrollRows(-std::max(scroll_.visible, 1));
        break;
    case QAbstractSlider::SliderMove:
        ScrollRows(position - scroll_.top);
        break;
    case QAbstractSlider::SliderToMinimum:
        ScrollRows(-scroll_.top);
        break;
    case QAbstractSlider::SliderToMaximum:
        ScrollRows(scroll_.MaxTop() - scroll_.top);
        break;
    default:
        break;
    }
}

void DiffView::HorizontalBarAction(int action, int position)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        ScrollColumns(ColumnLineStep);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        ScrollColumns(-ColumnLineStep);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        ScrollColumns(ColumnPageStep);
        break;
    case QAbstractSlider::SliderPageStepSub:
        ScrollColumns(-ColumnPageStep);
        break;
    case QAbstractSlider::SliderMove:
        ScrollColumns(position - scroll_.column);
        break;
    case QAbstractSlider::SliderToMinimum:
        ScrollColumns(-scroll_.column);
        break;
    default:
        break;
    }
}

bool DiffView::ThreePanes() const
{
    return LiveSettings().ShowMergePane();
}

PaneGeometry DiffView::Panes() const
{
    const bool three = ThreePanes();
    // The rules are applied to the view's own fractions, although the method is const, so asking
    // for the panes can itself adjust the dividers to the present width.
    ApplyDividerRules(fractions_, width(), three);
    return PaneGeometry(fractions_, width(), three);
}

void DiffView::SetDivider(int i, int x)
{
    // Any index other than 0 and 1 means f2. The rules run after the fraction is set and may
    // correct it, so the divider need not end exactly at x.
    float &fraction = i == 0 ? fractions_.f0 : i == 1 ? fractions_.f1 : fractions_.f2;
    fraction = DraggedFraction(x, width());
    ApplyDividerRules(fractions_, width(), ThreePanes());
    update();
    emit DividerMoved();
}

int DiffView::RowAtY(int y) const
{
    // Division truncates towards zero, which would put a point just above the view into the top
    // row; a negative y therefore gives the row before it. With top 10 and rows of 20, y 45 gives
    // row 12 and y -5 gives row 9. The result is not compared with RowCount.
    return scroll_.top + (y >= 0 ? y / metrics_.rowHeight : -1);
}

QRect DiffView::RowStrip(int row) const
{
    return QRect(0, (row - scroll_.top) * metrics_.rowHeight, width(), metrics_.rowHeight);
}

void DiffView::RefreshCurrentRow()
{
    // Two strips suffice: the row that still carries the marker and the one that gets it. Both are
    // placed by the present scroll_.top, so any scroll must already have happened.
    update(RowStrip(markedRow_));
    markedRow_ = session_.CurrentRow();
    update(RowStrip(markedRow_));
}

void DiffView::StateChanged()
{
    UpdateScrollBars();
    // A change of state comes without a mouse move, so the cursor is worked out from where the
    // pointer is now.
    UpdateCursor(mapFromGlobal(QCursor::pos()));
    update();
}

void DiffView::SetCurrent(int row, int side)
{
    // Side and row are both set before the repaint and the signal, so neither sees a mix of old
    // and new.
    session_.SetCurrentSide(side);
    session_.SetCurrentRow(row);
    RefreshCurrentRow();
    emit CurrentChanged();
}

void DiffView::MoveCurrentRow(int row)
{
    SetCurrent(row, session_.CurrentSide());
}

// --- painting ---

void DiffView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (IsCompared()) {
        PaintRows(painter, event->rect());
        // The drag marker goes over the finished rows, which would otherwise cover it.
        drag_->PaintMarker(painter);
        return;
    }
    painter.fillRect(rect(),
                     Mean(palette().color(QPalette::Button), palette().color(QPalette::Light)));
    if (const std::optional<PanelMessage> message = ShownMessage())
        PaintMessage(painter, *message);
}

void DiffView::PaintRows(QPainter &painter, const QRect &area)
{
    const int rowHeight = metrics_.rowHeight;
    const int rows = RowCount();
    const int top = scroll_.top;
    // Finds the rows that touch the area. With rows of 20, top 5 and an area from y 45 to 104,
    // first is 5 + 2 = 7 and end is 5 + 105 / 20 + 1 = 11, so rows 7 to 10 are drawn.
    const int first = std::max(top + area.top() / rowHeight, 0);
    int end = top + (area.bottom() + 1) / rowHeight + 1;
    const PaneGeometry panes = Panes();
    const ConnectorPainter connector(panes, metrics_, TheColours());
    // When the area may reach past the last row, the space below is painted too, and end is cut to
    // the rows that exist.
    if (end >= rows) {
        PaintBelowRows(painter, panes, connector, (rows - top) * rowHeight);
        end = rows;
    }
    // Scrolled text starts left of its pane's edge: column 4 at 7 pixels a character gives -28.
    const int xOrigin = -metrics_.charWidth * scroll_.column;
    if (first < end) {
        PaintRowRange(
            painter, RowPlace{panes, connector, (first - top) * rowHeight, xOrigin, metrics_, true},
            first, end);
    }
    // A partial paint may leave the old marker on screen outside its area, so markedRow_ is
    // updated here only when everything is repainted. Otherwise RefreshCurrentRow would no longer
    // know which row to clean.
    if (area == rect())
        markedRow_ = session_.CurrentRow();
    PaintCurrentRow(painter, panes);
}

void DiffView::PaintBelowRows(QPainter &painter, const PaneGeometry &panes,
                              const ConnectorPainter &connector, int y)
{
    // The end of the rows can lie above the view, which gives a negative y; then the whole view is
    // filled.
    y = std::max(y, 0);
    if (y >= height())
        return;
    painter.fillRect(0, y, width(), height() - y, Qt::white);
    if (!panes.ThreePanes())
        connector.DrawDividers(painter, y, height());
    // Drawn last, so that this closing line runs across the dividers as well.
    painter.fillRect(0, y, width(), 1, ToQColor(TheColours().EmptyBkColor()));
}

// Paints in three passes, because a block's shape spans several rows and must lie over all of
// them. place.top is the y of row `first`, not of row 0.
void DiffView::PaintRowRange(QPainter &painter, const RowPlace &place, int first, int end)
{
    const int rowHeight = place.metrics.rowHeight;
    for (int row = first; row < end; ++row) {
        RowPlace at = place;
        at.top = place.top + (row - first) * rowHeight;
        DrawRow(painter, at, row);
    }
    PaintBlocks(painter, place, first, end);
    DrawOverShapes(painter, place, first, end);
}

void DiffView::PaintBlocks(QPainter &painter, const RowPlace &place, int first, int end)
{
    // Each shape follows from its block's own rows, never from what is on
    // screen, so that pixels moved by a scroll meet the strip painted
    // after it.  Walking a bounded window is enough: a block that reaches
    // its edge is taller than the flat limit and drawn flat.
    const ComparisonJob &job = *session_.Job();
    const int rowHeight = place.metrics.rowHeight;
    // With a limit of 1000 and rows of 20 the margin is 51 rows, already 1020 pixels, so a block
    // cut off by the window is past the limit in any case.
    const int margin = place.metrics.ScaledY(FlatBlockLimit) / rowHeight + 1;
    // A block may begin before `first`; the offset is then negative and the shape starts above
    // place.top. Two rows earlier with rows of 20 gives place.top - 40.
    const auto topOf = [&](long long row) {
        return place.top + static_cast<int>(row - first) * rowHeight;
    };
    for (int i = first; i < end;) {
        const BlockExtent block = job.BlockExtentWithin(i, first - margin, end - 1 + margin);
        if (block.kind != RowKind::Same && block.kind != RowKind::Removed) {
            place.connector.DrawBlock(painter, block.kind, topOf(block.first),
                                      topOf(block.last + 1));
        }
        // Continues after the whole block, so a block is drawn once however many of its rows are
        // in the range; a last row beyond the range ends the loop.
        i = static_cast<int>(block.last) + 1;
    }
}

// The last pass of PaintRowRange: what is drawn here lies on top of the shapes. This class adds
// nothing.
void DiffView::DrawOverShapes(QPainter &, const RowPlace &, int, int) {}

PaneMetrics DiffView::MeasureFor(const QFont &textFont, const QFont &smallFont, int dpiX,
                                 int dpiY) const
{
    return MeasurePaneFonts(textFont, smallFont, nullptr, dpiX, dpiY);
}

// Draws rows for a surface with its own width and metrics, independent of the widget's size and
// scroll position. Row `first` lands at y 0 with the text unscrolled, and neither the current
// row's marker nor the space below the rows is drawn.
void DiffView::DrawRowsFor(QPainter &painter, const PaneMetrics &metrics, int width, int first,
                           int end)
{
    if (!IsCompared())
        return;
    // The range is cut to existing rows, so callers may ask for more than there are.
    first = std::max(first, 0);
    end = std::min(end, RowCount());
    if (first >= end)
        return;
    // The view's own fractions stay as they are: the rules apply to a copy.
    DividerFractions fractions = fractions_;
    const bool three = ThreePanes();
    ApplyDividerRules(fractions, width, three);
    const PaneGeometry panes(fractions, width, three);
    const ConnectorPainter connector(panes, metrics, TheColours());
    PaintRowRange(painter, RowPlace{panes, connector, 0, 0, metrics, false}, first, end);
}

void DiffView::PaintCurrentRow(QPainter &painter, const PaneGeometry &panes)
{
    const int rowHeight = metrics_.rowHeight;
    const int y = (session_.CurrentRow() - scroll_.top) * rowHeight;
    // Leaves out a row wholly outside the view; one that is partly visible still gets its marker.
    if (RowCount() == 0 || y + rowHeight <= 0 || y >= height())
        return;
    const int side = session_.CurrentSide();
    const int left = panes.PaneLeft(side);
    const int right = panes.PaneRight(side);
    painter.fillRect(left, y, right - left, 1, Qt::black);
    painter.fillRect(left, y + rowHeight - 1, right - left, 1, Qt::black);
}

// --- input ---

namespace {

// The keys of the rows (state 3); the others go to the parent.
bool IsRowKey(int key)
{
    // Must agree with the switch in HandleKey: a key missing here never reaches it.
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_F4:
        return true;
    default:
        return false;
    }
}

} // namespace

bool DiffView::event(QEvent *event)
{
    // Accepting the override keeps Escape from being taken by a shortcut while a drag is active,
    // so that keyPressEvent can cancel the drag.
    if (event->type() == QEvent::ShortcutOverride && drag_->IsActive() &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept(); // comes back as a key press
        return true;
    }
    return QWidget::event(event);
}

void DiffView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && drag_->IsActive()) {
        event->accept();
        drag_->Cancel();
        return;
    }
    if (!IsCompared() || !IsRowKey(event->key())) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // With no rows the key is still taken, but there is no row to move to.
    if (RowCount() > 0)
        HandleKey(event->key(), event->modifiers() & Qt::ControlModifier);
}

void DiffView::HandleKey(int key, bool ctrl)
{
    const int rows = RowCount();
    const int current = session_.CurrentRow();
    const int visible = scroll_.visible;
    auto toRow = [this](int row) {
        EnsureVisible(row);
        MoveCurrentRow(row);
    };
    // Where the view scrolls, it scrolls first and the marker follows, so
    // that the rows repainted for the marker are where the moved pixels
    // put them.
    auto stepTo = [this](int row, int scrollBy) {
        ScrollRows(scrollBy);
        MoveCurrentRow(row);
    };
    switch (key) {
    case Qt::Key_Up:
        // On the first row the key just brings it into view. When the current row is the top one,
        // say row 10 with top 10, view and marker both move by one to row 9; in other cases
        // EnsureVisible decides whether to scroll.
        if (current == 0)
            EnsureVisible(0);
        else if (scroll_.IsRowVisible(current) && current - 1 < scroll_.top)
            stepTo(current - 1, -1);
        else
            toRow(current - 1);
        break;
    case Qt::Key_Down:
        // Mirrors the step up: with top 10 and 15 visible rows, going down from row 24 scrolls by
        // one, since row 25 is the first below the view.
        if (current >= rows - 1)
            EnsureVisible(current);
        else if (scroll_.IsRowVisible(current) && current + 1 >= scroll_.top + visible)
            stepTo(current + 1, 1);
        else
            toRow(current + 1);
        break;
    case Qt::Key_PageUp:
        // View and marker move by the same page, so the marker keeps its place on screen unless
        // the scroll meets the start. With 15 visible rows, row 40 goes to 25, while any row below
        // 15 goes to row 0.
        if (ctrl || current < visible)
            toRow(0);
        else
            stepTo(current - visible, -visible);
        break;
    case Qt::Key_PageDown:
        // Of 100 rows with 15 visible, row 84 goes to 99, and from row 85 on the key goes straight
        // to the last row.
        if (!ctrl && current < rows - visible)
            stepTo(current + visible, visible);
        else
            toRow(rows - 1);
        break;
    case Qt::Key_Home:
        // Without Ctrl the key returns to the first column and leaves the current row alone.
        if (ctrl)
            toRow(0);
        else
            ScrollColumns(-scroll_.column);
        break;
    case Qt::Key_End:
        if (ctrl)
            toRow(rows - 1);
        break;
    case Qt::Key_Left:
        ScrollColumns(-ColumnLineStep);
        break;
    case Qt::Key_Right:
        ScrollColumns(ColumnLineStep);
        break;
    case Qt::Key_F4:
        EnsureVisible(current);
        // From any side other than the left one, the merge pane included, this goes to the left.
        SetCurrent(current, session_.CurrentSide() == LeftSide ? RightSide : LeftSide);
        break;
    default:
        break;
    }
}

void DiffView::mousePressEvent(QMouseEvent *event)
{
    if (!IsCompared()) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    const bool inside = at.y() >= 0 && at.y() < height();
    switch (event->button()) {
    case Qt::LeftButton: {
        // A divider wins over the row beneath it, so grabbing one does not change the current row.
        const int divider = DividerAt(at.x());
        if (divider != NoDivider) {
            draggedDivider_ = divider;
            return;
        }
        if (inside) {
            // The row becomes current before the drag hears of the press, and both get the same
            // row and side.
            SetCurrent(RowAtY(at.y()), SideAt(at.x()));
            drag_->Pressed(at, RowAtY(at.y()), SideAt(at.x()));
        }
        break;
    }
    case Qt::RightButton:
        // During a drag the right button cancels it, and this press opens no menu.
        if (drag_->IsActive()) {
            drag_->Cancel();
            break;
        }
        // The menu opens on the press, at the row it made current.
        if (inside) {
            SetCurrent(RowAtY(at.y()), SideAt(at.x()));
            emit ContextMenuRequested(at);
        }
        break;
    default:
        break;
    }
}

void DiffView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The button is checked as well, because its release may have gone elsewhere and left
    // draggedDivider_ set. A divider being dragged comes before a row drag, and the cursor is
    // updated when neither takes the move.
    if (draggedDivider_ != NoDivider && (event->buttons() & Qt::LeftButton)) {
        SetDivider(draggedDivider_, at.x());
        return;
    }
    if (drag_->Moved(at, event->buttons()))
        return;
    UpdateCursor(at);
}

void DiffView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        draggedDivider_ = NoDivider;
        drag_->Released(event->modifiers());
    }
    UpdateCursor(event->position().toPoint());
}

void DiffView::focusOutEvent(QFocusEvent *event)
{
    // The release may never come here now (another window took the mouse).
    drag_->Cancel();
    QWidget::focusOutEvent(event);
}

void DiffView::UpdateCursor(const QPoint &position)
{
    // Waiting takes precedence, so a divider does not show its cursor while a comparison runs.
    if (session_.State() == ComparisonState::Comparing)
        setCursor(Qt::WaitCursor);
    else if (IsCompared() && DividerAt(position.x()) != NoDivider)
        setCursor(Qt::SizeHorCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void DiffView::wheelEvent(QWheelEvent *event)
{
    if (!IsCompared()) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    // Fine wheels and touchpads send parts of a notch, which are added up here. Three turns of 50
    // make 150: one notch is scrolled and 30 remain. The remainder keeps its sign, so turning back
    // first uses it up.
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / WheelNotch;
    wheelRemainder_ %= WheelNotch;
    // A positive angle means turning away from the user, which goes up, hence the minus: one notch
    // at 3 lines is a step of -3. The row drag is asked first and the view scrolls if it declines.
    if (notches != 0 && !drag_->Wheel(-notches * WheelLines()))
        ScrollRows(-notches * WheelLines());
}

void DiffView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!IsCompared())
        return;
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse)
        return; // opened by the right button's press
    setFocus(Qt::OtherFocusReason);
    const int current = session_.CurrentRow();
    EnsureVisible(current);
    // Computed after EnsureVisible, which may have changed the top. Row 12 with top 10 and rows of
    // 20 gives y 50, the middle of the row.
    const int y = (current - scroll_.top) * metrics_.rowHeight + metrics_.rowHeight / 2;
    emit ContextMenuRequested(QPoint(PaneLeft(session_.CurrentSide()) + KeyboardMenuIndent, y));
}

void DiffView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Pane positions are fractions of the width, so a new size shifts them all and the whole view
    // is repainted. The number of visible rows is not renewed here but in LayoutRows.
    update();
}

void DiffView::changeEvent(QEvent *event)
{
    // The message panel reads palette and application font anew at each paint, so a repaint is
    // enough for it.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

void DiffView::PaintMessage(QPainter &painter, const PanelMessage &message)
{
    const MessagePanelLayout layout = PanelLayoutOf(message);
    // The panel is filled without a pen and then outlined without a brush, so the outline lies
    // over the fill.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(PanelColour));
    painter.drawPolygon(CutFrame(layout.panel));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(CutFrame(layout.panel));
    if (message.icon != Prompts::Icon::None) {
        const QIcon icon = style()->standardIcon(IconPixmap(message.icon), nullptr, this);
        painter.drawPixmap(layout.icon, icon.pixmap(IconSize, IconSize));
    }
    painter.setFont(QApplication::font());
    const QFontMetrics metrics(painter.font());
    QPoint at = layout.firstLine;
    for (const QString &line : MessageLines(message.id)) {
        painter.drawText(QRect(at, QSize(layout.panel.right() - at.x(), metrics.height())),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
        // The line step must equal the height that PanelLayoutOf passed to the layout, or the last
        // lines would leave the panel.
        at.ry() += metrics.height();
    }
}

void DiffView::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends the later move and drop events only if the enter was accepted, so drags without
    // URLs end here.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void DiffView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void DiffView::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    // The pane under the pointer decides which side the files are meant for; opening them is left
    // to the receiver of the signal.
    emit FilesDropped(SideAt(event->position().toPoint().x()), event->mimeData()->urls());
}

} // namespace lmx
