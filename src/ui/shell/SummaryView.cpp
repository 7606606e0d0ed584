/*
 * Shows the summary strip as a widget and turns clicks on it into jumps. Painting asks for the
 * kept kinds first, which are rebuilt only when the model revision or the height differs, and then
 * draws them with the current row and colours. A click changes the session's current row before
 * the view scrolls, refreshes and listeners are told.
 */
#include "src/ui/shell/SummaryView.h"

#include "src/engine/session/ComparisonSession.h"
#include "src/engine/settings/Colours.h"
#include "src/ui/shell/DiffView.h"

#include <QMouseEvent>
#include <QPainter>

namespace lmx {

SummaryView::SummaryView(ComparisonSession &session, DiffView &view, QWidget *parent)
    : QWidget(parent)
    , session_(session)
    , view_(view)
{
    // Each paint covers the whole widget with an image, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateCursor();
}

bool SummaryView::IsCompared() const
{
    return session_.State() == ComparisonState::Compared && session_.Job();
}

SummaryColours SummaryView::Colours() const
{
    SummaryColours colours;
    colours.face = palette().color(QPalette::Button);
    colours.shadow = palette().color(QPalette::Dark);
    colours.dark = palette().color(QPalette::Shadow);
    const lmx::Colours &user = TheColours();
    colours.left = user.LeftBkColor();
    colours.right = user.RightBkColor();
    colours.change = user.ChangeBkColor();
    return colours;
}

void SummaryView::Refresh()
{
    UpdateCursor();
    update();
}

void SummaryView::Prepare()
{
    // The top and bottom pixel rows carry no kinds; Render adds them back. The job is used
    // unchecked, so call this only when IsCompared holds.
    const int h = height() - 2;
    if (prepared_ && revision_ == session_.ModelRevision() && height_ == h)
        return;
    strip_.Build(session_.Job()->items, h);
    prepared_ = true;
    revision_ = session_.ModelRevision();
    height_ = h;
    ++passes_;
}

void SummaryView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int rows = IsCompared() ? session_.Job()->ItemCount() : 0;
    if (rows == 0) {
        painter.drawImage(0, 0, SummaryStrip::RenderEmpty(width(), height(), Colours()));
        return;
    }
    Prepare();
    painter.drawImage(0, 0, strip_.Render(width(), rows, session_.CurrentRow(), Colours()));
}

void SummaryView::mousePressEvent(QMouseEvent *event)
{
    if (!IsCompared() || session_.Job()->ItemCount() == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const ComparisonJob &job = *session_.Job();
    const int row =
        SummaryRowAt(static_cast<int>(event->position().y()), job.ItemCount(), height());
    view_.setFocus(Qt::MouseFocusReason);
    // A right click goes to the difference NearestDifference finds for the row; without one it
    // acts like a left click and takes the row itself.
    const std::optional<BlockExtent> block =
        button == Qt::RightButton ? job.NearestDifference(row, false) : std::nullopt;
    if (block) {
        session_.SetCurrentRow(static_cast<int>(block->first));
        view_.EnsureRangeVisible(static_cast<int>(block->first), static_cast<int>(block->last));
    } else {
        session_.SetCurrentRow(row);
        view_.EnsureVisible(row);
    }
    view_.RefreshCurrentRow();
    update();
    emit CurrentChanged();
}

void SummaryView::UpdateCursor()
{
    if (IsCompared())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void SummaryView::changeEvent(QEvent *event)
{
    // Colours are read at each paint, so a repaint is enough and the kept kinds stay valid.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace lmx
