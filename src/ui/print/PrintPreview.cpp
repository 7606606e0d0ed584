/*
 * Shows the printed pages on the screen, one sheet at a time. The constructor lays the document
 * out once for a high-resolution printer, and paper_, printableOrigin_ and the pages stay in that
 * printer's pixels; DrawSheet converts them to the target's size, for the widget and for
 * RenderPage alike. ShowPage and SetZoom clamp and store the view state in page_ and zoom_, then
 * call Refresh to bring the label, the buttons and the picture into line. A new zoom or a resized
 * viewport also needs Relayout, which sizes view_ within the scroll area.
 */
#include "src/ui/print/PrintPreview.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"
#include "src/ui/print/PrintedPages.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace lmx {

namespace {

constexpr int SheetMargin = 12; // screen pixels around the sheet
constexpr int WheelStep = 120;  // one notch

QString Text(int id)
{
    return ToQString(rare::LoadResString(id));
}

} // namespace

// The sheet of the page shown, scaled into the widget.
class PrintPreview::PageView : public QWidget
{
public:
    explicit PageView(PrintPreview &preview)
        : preview_(preview)
    {
        // paintEvent starts by filling the whole widget, so Qt need not clear the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The sheet within `area`: as large as fits, centred.
    static QRect SheetIn(const QRect &area, const QSize &paper)
    {
        const QRect room = area.adjusted(SheetMargin, SheetMargin, -SheetMargin, -SheetMargin);
        // An area of 24 pixels or less in either direction leaves no room within the margins;
        // DrawSheet draws nothing for the empty rectangle.
        if (paper.isEmpty() || room.isEmpty())
            return QRect();
        // A paper of 1000 x 1400 in an area of 724 x 724 has 700 x 700 of room, becomes 500 x 700
        // and starts at x 12 + 100 = 112.
        const QSize size = paper.scaled(room.size(), Qt::KeepAspectRatio);
        return QRect(room.left() + (room.width() - size.width()) / 2,
                     room.top() + (room.height() - size.height()) / 2, size.width(), size.height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QRect sheet = SheetIn(rect(), preview_.paper_);
        // Painted before the sheet, which covers all of it but a 3-pixel edge at the right and
        // bottom.
        painter.fillRect(sheet.translated(3, 3), palette().color(QPalette::Shadow));
        preview_.DrawSheet(painter, sheet, preview_.page_);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (preview_.zoom_ != WholePage) {
            event->ignore(); // the scroll area scrolls
            return;
        }
        // Fine-grained wheels send less than a notch at a time, so the remainder is carried over:
        // three events of 50 turn one page back and leave 30.
        wheel_ += event->angleDelta().y();
        while (wheel_ >= WheelStep) {
            wheel_ -= WheelStep;
            preview_.PreviousPage();
        }
        while (wheel_ <= -WheelStep) {
            wheel_ += WheelStep;
            preview_.NextPage();
        }
        event->accept();
    }

private:
    PrintPreview &preview_;
    int wheel_ = 0;
};

PrintPreview::PrintPreview(PrintDocument document, QWidget *parent)
    : QWidget(parent)
    , document_(std::move(document))
    , scroll_(new QScrollArea)
    , view_(new PageView(*this))
    , pageLabel_(new QLabel)
{
    setObjectName(QStringLiteral("printPreview"));
    const QPrinter printer(QPrinter::HighResolution);
    // Laid out from the member rather than the parameter, since the pages go on using its content
    // after the constructor has returned.
    pages_ = LayOutDocument(document_, printer);
    const int resolution = printer.resolution();
    paper_ = printer.pageLayout().fullRectPixels(resolution).size();
    printableOrigin_ = printer.pageLayout().paintRectPixels(resolution).topLeft();

    auto *tools = new QToolBar;
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addAction(AddButton(CommandTextsOf(ID_FILE_PRINT).caption, &PrintPreview::Print));
    previous_ = AddButton(Text(StrPreviewPreviousPage), &PrintPreview::PreviousPage);
    next_ = AddButton(Text(StrPreviewNextPage), &PrintPreview::NextPage);
    zoomIn_ = AddButton(Text(StrPreviewZoomIn), &PrintPreview::ZoomIn);
    zoomOut_ = AddButton(Text(StrPreviewZoomOut), &PrintPreview::ZoomOut);
    QAction *close = AddButton(Text(StrPreviewClose), &PrintPreview::Close);
    close->setShortcut(Qt::Key_Escape);
    // Escape closes the preview when the focus is on it or on a widget inside it, and stays free
    // for the rest of the window.
    close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tools->addActions({previous_, next_});
    pageLabel_->setTextFormat(Qt::PlainText);
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    tools->addWidget(pageLabel_);
    tools->addActions({zoomIn_, zoomOut_, close});

    scroll_->setWidget(view_);
    // The scroll area must not resize view_ by itself, because Relayout sets its size from the
    // zoom.
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignCenter);
    // Without focus the scroll area cannot take Page Up and Page Down for scrolling; they reach
    // keyPressEvent.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(scroll_, 1);
    setFocusPolicy(Qt::StrongFocus);
    Refresh();
}

// Defined here, where PrintedPages and PageView are complete types.
PrintPreview::~PrintPreview() = default;

QAction *PrintPreview::AddButton(const QString &text, void (PrintPreview::*slot)())
{
    auto *action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    // A shortcut with a widget context fires only for an action that belongs to the widget, so the
    // toolbar alone would not be enough for Escape.
    addAction(action);
    return action;
}

int PrintPreview::PageCount() const
{
    return pages_->PageCount();
}

void PrintPreview::ShowPage(int page)
{
    const int shown = std::clamp(page, 1, PageCount());
    if (shown == page_)
        return;
    page_ = shown;
    Refresh();
}

void PrintPreview::SetZoom(int level)
{
    const int zoom = std::clamp(level, static_cast<int>(WholePage), static_cast<int>(DoubleWidth));
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    Relayout();
    Refresh();
}

void PrintPreview::Refresh()
{
    pageLabel_->setText(PageNumberText(page_, PageCount()));
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < PageCount());
    zoomIn_->setEnabled(zoom_ < DoubleWidth);
    zoomOut_->setEnabled(zoom_ > WholePage);
    view_->update();
}

void PrintPreview::Relayout()
{
    const QSize room = scroll_->viewport()->size();
    // The test for empty paper also protects the division by its width below.
    if (zoom_ == WholePage || paper_.isEmpty()) {
        view_->resize(room);
        return;
    }
    // The sheet as wide as the room (twice that at DoubleWidth), less the
    // vertical bar's width it then needs.
    const int bar = scroll_->verticalScrollBar()->sizeHint().width();
    // With room 817, a bar of 17 and zoom 2, the view is 1600 wide and the sheet 1576; a 1000 x
    // 1400 paper then gives a height of 2206 + 24 = 2230. SheetIn takes the same margins off again
    // when painting.
    const int width = std::max(1, (room.width() - bar) * zoom_);
    const int sheetWidth = std::max(1, width - 2 * SheetMargin);
    const int height = sheetWidth * paper_.height() / paper_.width() + 2 * SheetMargin;
    view_->resize(width, height);
}

void PrintPreview::DrawSheet(QPainter &painter, const QRect &sheet, int page) const
{
    if (sheet.isEmpty())
        return;
    painter.save();
    painter.fillRect(sheet, Qt::white);
    painter.setClipRect(sheet);
    // Cells stay on whole pixels when scaled (no seams between rows); text
    // and images are smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const double scale = static_cast<double>(sheet.width()) / paper_.width();
    // The order matters: the sheet's corner is in target pixels and so comes before the scaling,
    // the printable origin is in printer pixels and comes after it.
    painter.translate(sheet.topLeft());
    painter.scale(scale, scale);
    painter.translate(printableOrigin_);
    // The rows are gone when the window compared anew: a blank sheet.
    if (pages_->IsCurrent())
        pages_->Draw(painter, page);
    painter.restore();
}

QImage PrintPreview::RenderPage(int page, int width) const
{
    const int height = std::max(1, width * paper_.height() / std::max(1, paper_.width()));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The sheet fills the whole image, without the margin and the dark surround of the widget.
    DrawSheet(painter, QRect(0, 0, width, height), page);
    return image;
}

bool PrintPreview::Update(int id, CommandState &state)
{
    if (id != ID_FILE_PRINT)
        return false;
    state.enabled = true;
    return true;
}

void PrintPreview::Handle(int id)
{
    if (id == ID_FILE_PRINT)
        Print();
}

void PrintPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        NextPage();
        break;
    case Qt::Key_PageUp:
        PreviousPage();
        break;
    case Qt::Key_Home:
        ShowPage(1);
        break;
    case Qt::Key_End:
        ShowPage(PageCount());
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returns before accept(), so that a key not used here can travel on to the parent widget.
        return;
    }
    event->accept();
}

bool PrintPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        Relayout();
    // The resize is only observed; passing the event on lets the scroll area handle it too.
    return QWidget::eventFilter(watched, event);
}

} // namespace lmx
