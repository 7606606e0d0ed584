/*
 * Remembers the view's model revision and row count and compares both before each draw, so row
 * numbers paginated earlier are not applied to a changed model.
 */
#include "src/ui/print/ViewPageContent.h"

#include "src/ui/shell/DiffView.h"

namespace lmx {

ViewPageContent::ViewPageContent(DiffView &view)
    : view_(&view)
    , revision_(view.Session().ModelRevision())
    , rows_(view.RowCount())
{}

ViewPageContent::~ViewPageContent() = default;

int ViewPageContent::PrepareRows(const PrintFonts &fonts, int dpiX, int dpiY)
{
    // With the view gone the metrics stay as they were, and their row height is still answered.
    if (view_)
        metrics_ = view_->MeasureFor(fonts.text, fonts.small, dpiX, dpiY);
    return metrics_.rowHeight;
}

void ViewPageContent::DrawRows(QPainter &painter, int width, int first, int end) const
{
    // This also covers a view that is gone, as IsCurrent tests the pointer first.
    if (IsCurrent())
        view_->DrawRowsFor(painter, metrics_, width, first, end);
}

bool ViewPageContent::IsCurrent() const
{
    return view_ && view_->IsCompared() && view_->Session().ModelRevision() == revision_ &&
           view_->RowCount() == rows_;
}

} // namespace lmx
