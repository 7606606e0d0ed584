#include "src/ui/shell/ResultsView.h"

#include "src/ui/shell/DiffView.h"

namespace lmx {

ResultsView::ResultsView(QWidget *parent)
    : QWidget(parent)
{}

void ResultsView::SetView(DiffView *view)
{
    view_ = view;
    view_->setParent(this);
    setFocusProxy(view_);
    view_->show();
    Layout();
}

void ResultsView::Layout()
{
    if (view_)
        view_->setGeometry(rect());
}

void ResultsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Layout();
}

} // namespace lmx
