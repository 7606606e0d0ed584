// The selection pane: the one widget that fills a comparison window.  Its
// top row holds the three path boxes (left, merge, right), each with a
// browse button and a side indicator, lined up with the panes of the
// difference view below them; the results container with the view fills
// the rest, the summary strip at its right.
//
// The pane composes the window's title from its boxes, keeps each box's
// text in the settings as it is typed, compares on Enter, swaps the sides,
// and takes files dropped on the panes.  The file pane and the folder pane
// fill in the hooks: which texts are usable paths, the short names, the
// indicators' images and the choosers.
#pragma once

#include "src/ui/shell/CommandTarget.h"

#include <QList>
#include <QRect>
#include <QUrl>
#include <QWidget>

#include <array>

namespace lmx {

class ChildFrame;
class DiffView;
class HistoryComboBox;
class HoverButton;
class ResultsView;
class StaticImage;
class SummaryView;

class ChildView : public QWidget, public CommandTarget
{
    Q_OBJECT
public:
    // The box ids of the sides, also their objects' names.
    static constexpr std::array<int, 3> BoxIds{1003, 1005, 1004};
    static constexpr std::array<int, 3> ButtonIds{1006, 1008, 1007};
    static constexpr std::array<int, 3> IndicatorIds{1010, 1011, 1012};

    // The pane of `frame`, which outlives it (a child widget of the frame).
    explicit ChildView(ChildFrame &frame);
    ~ChildView() override;

    ChildFrame &Frame() const { return frame_; }
    HistoryComboBox &Box(int side) const { return *boxes_[side]; }
    HoverButton &BrowseButton(int side) const { return *buttons_[side]; }
    StaticImage &Indicator(int side) const { return *indicators_[side]; }
    ResultsView &Results() const { return *results_; }
    DiffView *View() const;
    // The summary strip beside the results; null until the view is set.
    SummaryView *Summary() const { return summary_; }
    // Where the summary strip goes; null while it is hidden.
    QRect SummaryRect() const { return summaryRect_; }

    // The box of `side` takes `path`.
    void SetPath(int side, const QString &path);
    QString PathOf(int side) const;
    // The path a comparison of the box's text reads: absolute against the
    // start-up folder.
    QString ComparedPath(int side) const;

    // The title from the boxes, handed to the frame.
    void UpdateTitle();
    // The box's text into the settings (NAME.text).
    void StoreSide(int side);
    // A usable text goes to the front of the box's history.
    void CommitSide(int side);
    // The stored text back into the box.
    void RestoreSide(int side);
    // Before a comparison: every side committed and stored, then the layout.
    void Refresh();
    // Places every control (see PaneLayout.h) and repaints.
    void Layout();
    // The current row or side changed: the summary strip shows it.
    void ShowCurrentRow();
    // 32796: the frame's sides, then the texts of boxes 0 and 2.
    void SwapSides();
    // Files dropped on the pane of `side`: one goes into that side's box,
    // two or more follow the main window's drop rule.
    void OnPaneDrop(int side, const QList<QUrl> &urls);

    // Whether a box's text names a usable path (the same rule on every side).
    virtual bool ValidatePath(const QString &text) const = 0;
    // What the title shows of a usable path.
    virtual QString ShortName(const QString &path) const = 0;
    // The indicator's image slot beside the box of `side`, -1 for none.
    virtual int SideIndicator(int side) const = 0;
    // Lets the user choose the path of `side` with a chooser.
    virtual void Browse(int side) = 0;
    // The command that browses for the current side (32903 or 32901).
    virtual int BrowseCommandId() const = 0;

    bool Update(int id, CommandState &state) override;
    void Handle(int id) override;

protected:
    // For the specialisations, while they are made: the view the results
    // container shows (taken as its child, with the summary strip of its
    // rows) and the hint of empty boxes.
    void SetView(DiffView *view);
    void SetHint(const QString &hint);
    QString Hint() const { return hint_; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The context menu of the view at a point of the view.
    void ShowContextMenu(const QPoint &position);

    ChildFrame &frame_;
    std::array<HistoryComboBox *, 3> boxes_{};
    std::array<HoverButton *, 3> buttons_{};
    std::array<StaticImage *, 3> indicators_{};
    ResultsView *results_;
    SummaryView *summary_ = nullptr;
    QString hint_;
    QRect summaryRect_;
};

} // namespace lmx
