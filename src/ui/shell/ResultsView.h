// The container of a comparison's view under the path boxes.  It lays the
// view out inside itself and hands it the focus it is given; the scroll bars
// of the panes and the divider strip between them join it with the text
// panes.
#pragma once

#include <QSize>
#include <QWidget>

namespace lmx {

class DiffView;

class ResultsView : public QWidget
{
    Q_OBJECT
public:
    explicit ResultsView(QWidget *parent = nullptr);

    // The container takes `view` as its child (Qt ownership).
    void SetView(DiffView *view);
    DiffView *View() const { return view_; }

    // Sizes the view to the container.
    void Layout();
    // The smallest size the panes need.
    static constexpr QSize MinimumSize() { return QSize(300, 150); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    DiffView *view_ = nullptr;
};

} // namespace lmx
