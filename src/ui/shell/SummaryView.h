// The overview strip beside the panes: the whole comparison at once, a
// pixel row per stretch of rows coloured by its kind, the current row
// framed.  A click jumps there.
//
// The pass over the rows is kept until the session's model revision or the
// strip's height changes; a paint only draws the kept kinds.  The session
// and the view are borrowed and outlive the strip.  User-interface thread
// only.
#pragma once

#include "src/ui/shell/SummaryStrip.h"

#include <QWidget>

#include <cstdint>

namespace lmx {

class ComparisonSession;
class DiffView;

class SummaryView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int StripWidth = 9;

    SummaryView(ComparisonSession &session, DiffView &view, QWidget *parent = nullptr);

    // The kinds as the last paint saw them (the tests read them).
    const SummaryStrip &Strip() const { return strip_; }
    // How often the pass over the rows ran.
    int Passes() const { return passes_; }

    // The state, the model or the current row changed: the strip shows it
    // at the next paint (a new pass only when the rows changed).
    void Refresh();

signals:
    // A click made another row current: the view and the commands follow.
    void CurrentChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool IsCompared() const;
    SummaryColours Colours() const;
    // The kinds for the present model and height, passing over the rows
    // only when either changed.
    void Prepare();
    void UpdateCursor();

    ComparisonSession &session_;
    DiffView &view_;
    SummaryStrip strip_;
    // What the kept kinds were made for.
    bool prepared_ = false;
    std::uint64_t revision_ = 0;
    int height_ = -1;
    int passes_ = 0;
};

} // namespace lmx
