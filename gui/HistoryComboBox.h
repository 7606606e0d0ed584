// The path and filter boxes: an editable combo box whose list is a
// most-recently-used history of the settings (HistoryList).
//
// Typing completes the text from the history: the shortest entry that
// starts with the typed text (the newest of equal length) is shown, its
// completed tail selected so that typing on replaces it.  A point or
// Backspace never completes, nor does typing anywhere but at the end, nor
// an empty text.  The drop-down is as wide as the longest entry (kept on the
// screen), the tool tip shows the whole text as plain text, and a file or
// folder dropped on the box fills it.  The hint is a placeholder: it shows
// in an empty box and is never part of the text.
//
// User-interface thread only.  The box borrows its history, which must
// outlive it (the histories live in AppSettings for the whole run); the box
// unbinds itself when it goes.
#pragma once

#include "rare/String.h"
#include "src/engine/settings/HistoryList.h"

#include <QComboBox>

class QDropEvent;
class QUrl;

namespace lmx {

class HistoryComboBox : public QComboBox, private HistoryListener
{
    Q_OBJECT
public:
    // What a drop on the box may bring (bits).
    enum DropMode : int { NoDrops = 0, AcceptsFiles = 1, AcceptsFolders = 2 };

    explicit HistoryComboBox(QWidget *parent = nullptr);
    ~HistoryComboBox() override;

    // Binds the box to `history` (null unbinds): the list shows its
    // entries from now on and refills after every change.
    void BindHistory(HistoryList *history);
    HistoryList *History() const { return history_; }

    // The settings name: the text is kept under NAME.text in "Settings".
    void SetName(const rare::String &name) { name_ = name; }
    const rare::String &Name() const { return name_; }
    // The stored text (empty when there is none) becomes the box's text.
    void RestoreText();
    void StoreText() const;

    QString Text() const;
    // The text with the caret at its end; the tool tip follows.
    void SetText(const QString &text);
    // A text that is not empty goes to the front of the history.
    void Commit();
    // The history's newest entry becomes the text (nothing without one).
    void ShowNewest();

    void SetHint(const QString &hint);
    QString Hint() const;

    void SetDropMode(int bits);
    int DropModeBits() const { return dropMode_; }
    // Takes `path` as if it had been dropped on the box: the path of a
    // symbolic link is its target's; a folder needs AcceptsFolders, a file
    // AcceptsFiles.  Answers whether it was accepted (then the text, the
    // caret at its end, the focus, and PathDropped).
    bool TakeDroppedPath(const rare::String &path);

    // Moves the box, keeping its text and its edit selection.
    void MoveKeepingText(const QRect &rect);

    void showPopup() override;

signals:
    // Enter was pressed while the list was closed (the owner acts).
    void EnterPressed();
    // An entry was chosen from the open list.
    void EntryChosen();
    // A dropped file or folder was accepted.
    void PathDropped();
    // The text changed, by typing, a choice, a completion, a drop or
    // SetText.
    void TextChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void HistoryChanged(const HistoryList &history) override;
    void Fill(const HistoryList &history);
    void CompleteTyped(const QString &typed);
    void UpdateToolTip();
    // A drag or drop of names: taken by the box whatever the mode (Qt's line
    // edit would insert the names as "file://" text); false for others.
    bool HandleDrag(QEvent *event);

    HistoryList *history_ = nullptr;
    rare::String name_;
    int dropMode_ = NoDrops;
    bool noCompletion_ = false; // the last key was a point or Backspace
};

// The width of a box's drop-down list: the widest entry plus 4 edges, plus a
// vertical scroll bar when the list cannot show every entry in the larger of
// the spaces above and below the box, at least the box's width, cut so that
// the list ends at the screen's right edge (`screenRight`, the last pixel
// column, `boxLeft` in the same coordinates).
struct DropDownMeasures
{
    int widestEntry = 0;
    int edge = 0;
    int scrollBarWidth = 0;
    int itemHeight = 0;
    int entries = 0;
    int largerSpace = 0; // the larger of the spaces above and below the box
    int boxWidth = 0;
    int boxLeft = 0;
    int screenRight = 0;
};
bool DropDownNeedsScrollBar(const DropDownMeasures &measures);
int DropDownWidth(const DropDownMeasures &measures);

} // namespace lmx
