#include "src/ui/shell/DiffView.h"

#include "gui/QtColour.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/ChildFrame.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPolygon>
#include <QStyle>

namespace lmx {

namespace {

constexpr int IconSize = 32;

// The panel's background: 0xE1FFFF in the engine's 0x00BBGGRR.
constexpr Colour PanelColour = 0xE1FFFF;

QColor Mean(const QColor &a, const QColor &b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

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
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    return QPolygon({QPoint(l + 3, t), QPoint(r - 3, t), QPoint(r, t + 3), QPoint(r, b - 3),
                     QPoint(r - 3, b), QPoint(l + 3, b), QPoint(l, b - 3), QPoint(l, t + 3)});
}

QStringList MessageLines(int id)
{
    return ToQString(rare::LoadResString(id)).split(QLatin1Char('\n'));
}

} // namespace

DiffView::DiffView(ChildFrame &frame, QWidget *parent)
    : QWidget(parent)
    , frame_(frame)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
}

std::optional<PanelMessage> DiffView::ShownMessage() const
{
    const ComparisonSession &session = frame_.Session();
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
    const QFontMetrics metrics(QApplication::font());
    const QStringList lines = MessageLines(message.id);
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return LayOutMessagePanel(size(), widest, static_cast<int>(lines.size()), metrics.height(),
                              message.icon != Prompts::Icon::None);
}

bool DiffView::ThreePanes() const
{
    return LiveSettings().ShowMergePane();
}

int DiffView::DividerX(int i) const
{
    DividerFractions fractions = fractions_;
    ApplyDividerRules(fractions, width(), ThreePanes());
    if (!ThreePanes())
        return DividerPosition(fractions.f0, width());
    return DividerPosition(i == 2 ? fractions.f2 : fractions.f1, width());
}

int DiffView::SideAt(int x) const
{
    if (!ThreePanes())
        return x <= DividerX(0) ? LeftSide : RightSide;
    if (x <= DividerX(1))
        return LeftSide;
    return x <= DividerX(2) ? MergeSide : RightSide;
}

void DiffView::EnsureVisible(int) {}

void DiffView::EnsureRangeVisible(int, int) {}

void DiffView::ResetScroll(bool) {}

bool DiffView::NeedsVerticalScrollBar() const
{
    return false;
}

int DiffView::TotalHeight() const
{
    return 0;
}

void DiffView::StateChanged()
{
    if (frame_.Session().State() == ComparisonState::Comparing)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    update();
}

void DiffView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (frame_.Session().State() == ComparisonState::Compared) {
        PaintRows(painter, event->rect());
        return;
    }
    painter.fillRect(rect(),
                     Mean(palette().color(QPalette::Button), palette().color(QPalette::Light)));
    if (const std::optional<PanelMessage> message = ShownMessage())
        PaintMessage(painter, *message);
}

void DiffView::PaintMessage(QPainter &painter, const PanelMessage &message)
{
    const MessagePanelLayout layout = PanelLayoutOf(message);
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
        at.ry() += metrics.height();
    }
}

void DiffView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void DiffView::dragEnterEvent(QDragEnterEvent *event)
{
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
    emit FilesDropped(SideAt(event->position().toPoint().x()), event->mimeData()->urls());
}

} // namespace lmx
