// The printed rows of a comparison window: its view's rows drawn by the
// view's own painters (DiffView::DrawRowsFor) with the printer's fonts and
// resolution, so that the pages show the rows as the panes do, without the
// change markers.  The view is only read: its fonts, scroll position and
// dividers, and the settings, stay as they are.
//
// The content is current while the view's session holds the model it was
// made of (the same model revision); the view is held by a QPointer, so a
// content that outlives its window draws nothing and is no longer current.
#pragma once

#include "src/ui/print/PageContent.h"
#include "src/ui/shell/PaneMetrics.h"

#include <QPointer>

#include <cstdint>

namespace lmx {

class DiffView;

class ViewPageContent : public PageContent
{
public:
    // `view` must show a compared model.
    explicit ViewPageContent(DiffView &view);
    ~ViewPageContent() override;

    int RowCount() const override { return rows_; }
    int PrepareRows(const PrintFonts &fonts, int dpiX, int dpiY) override;
    void DrawRows(QPainter &painter, int width, int first, int end) const override;
    bool IsCurrent() const override;

private:
    QPointer<DiffView> view_;
    std::uint64_t revision_;
    int rows_;
    PaneMetrics metrics_;
};

} // namespace lmx
