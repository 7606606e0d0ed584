// The print preview: the pages of a comparison as they will be printed,
// shown by the main window in place of its comparison windows.
//
// One page at a time is drawn, when it is shown, by the same PrintedPages a
// print run draws (laid out for the default printer's paper and
// resolution, scaled to the screen), so a comparison of thousands of pages
// opens its preview at once and no page is kept in memory.  The preview
// shows the comparison as it was when it opened.
//
// Its toolbar: Print..., Previous Page, Next Page, "Page n of m", Zoom In,
// Zoom Out, Close.  Page Up, Page Down, Home, End and the wheel (with the
// whole page in view) turn the pages; Escape closes.
#pragma once

#include "src/ui/print/PrintCommand.h"
#include "src/ui/shell/CommandTarget.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QPainter;
class QScrollArea;

namespace lmx {

class PrintedPages;

class PrintPreview : public QWidget, public CommandTarget
{
    Q_OBJECT
public:
    // The zoom levels: the whole page in view, the page's width in view,
    // twice that.
    enum Zoom { WholePage = 0, PageWidth = 1, DoubleWidth = 2 };

    explicit PrintPreview(PrintDocument document, QWidget *parent = nullptr);
    ~PrintPreview() override;

    const PrintedPages &Pages() const { return *pages_; }
    int Page() const { return page_; }
    int PageCount() const;
    // Shows page `page`, kept within the pages.
    void ShowPage(int page);
    int ZoomLevel() const { return zoom_; }
    void SetZoom(int level);
    // The page as the preview draws it, `width` pixels wide (the paper's
    // height in proportion).
    QImage RenderPage(int page, int width) const;

    // While the preview shows, the main window offers the commands to it
    // alone: it owns the print command.
    bool Update(int id, CommandState &state) override;
    void Handle(int id) override;

signals:
    // Close, or Escape.
    void CloseRequested();
    // Print... (or the print command's keys): the window prints.
    void PrintRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class PageView;

    QAction *AddButton(const QString &text, void (PrintPreview::*slot)());
    void NextPage() { ShowPage(page_ + 1); }
    void PreviousPage() { ShowPage(page_ - 1); }
    void ZoomIn() { SetZoom(zoom_ + 1); }
    void ZoomOut() { SetZoom(zoom_ - 1); }
    void Print() { emit PrintRequested(); }
    void Close() { emit CloseRequested(); }
    // The page view's size for the zoom level and the visible area.
    void Relayout();
    void Refresh();
    // Draws page `page` on the white sheet `sheet` (in the painter's pixels).
    void DrawSheet(QPainter &painter, const QRect &sheet, int page) const;

    PrintDocument document_;
    std::unique_ptr<PrintedPages> pages_;
    QSize paper_;            // the sheet, in the printer's pixels
    QPoint printableOrigin_; // where its printable area begins
    int page_ = 1;
    int zoom_ = WholePage;
    QScrollArea *scroll_;
    PageView *view_;
    QLabel *pageLabel_;
    QAction *previous_ = nullptr;
    QAction *next_ = nullptr;
    QAction *zoomIn_ = nullptr;
    QAction *zoomOut_ = nullptr;
};

} // namespace lmx
