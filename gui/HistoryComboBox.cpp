/*
 * An editable combo box whose list mirrors a bound HistoryList and whose line edit completes typed
 * text from it. The history reports changes through HistoryChanged, and Fill rebuilds the entries
 * in history order, so CompleteTyped can use an index from FindCompletion as a list index. A key
 * press sets noCompletion_ before the edit sees the key and CompleteTyped runs. Drags over the box
 * and over its inner line edit both end in HandleDrag, which passes a dropped name to
 * TakeDroppedPath.
 */
#include "gui/HistoryComboBox.h"

#include "gui/DroppedNames.h"
#include "gui/PlainText.h"
#include "rare/FileSystem.h"
#include "rare/Registry.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"

#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace lmx {

namespace {

rare::String TextKey(const rare::String &name)
{
    return name + rare::String(u".text");
}

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The text of an edit field with its caret and selection, to be put back
// after a change that would lose them.
struct EditState
{
    explicit EditState(const QLineEdit &edit)
        : text(edit.text())
        , cursor(edit.cursorPosition())
        , selectionStart(edit.selectionStart())
        , selectionLength(static_cast<int>(edit.selectedText().size()))
    {}

    void RestoreTo(QLineEdit &edit) const
    {
        // setText drops the selection and the undo history, so it is skipped when the text is
        // already right.
        if (edit.text() != text)
            edit.setText(text);
        // selectionStart is -1 when nothing is selected. A negative length selects backwards and
        // leaves the caret on the left: characters 2 to 5 with the caret at 2 come back as
        // setSelection(5, -3).
        if (selectionStart < 0)
            edit.setCursorPosition(cursor);
        else if (cursor == selectionStart) // the caret at the selection's start
            edit.setSelection(selectionStart + selectionLength, -selectionLength);
        else
            edit.setSelection(selectionStart, selectionLength);
    }

    QString text;
    int cursor;
    int selectionStart;
    int selectionLength;
};

} // namespace

HistoryComboBox::HistoryComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // setEditable makes a line edit of its own, which setLineEdit then replaces; whatever is set
    // on lineEdit() must come after both.
    setEditable(true);
    setLineEdit(new QLineEdit(this));
    // A path is never cut (the line edit's default limit is 32767).
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // Qt's completer takes the first match, not the shortest; the box
    // completes by its own rule.
    setCompleter(nullptr);
    // If Qt inserted entries on Enter, the list's indices would no longer match the history's.
    setInsertPolicy(QComboBox::NoInsert);
    // The box is laid out by hand: long entries must not widen its hint.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // The line edit is a child widget that takes drops itself; without the filter it would insert
    // dropped URLs as text.
    lineEdit()->installEventFilter(this);
    setAcceptDrops(true);
    // textEdited fires for the user's edits only, so the setText in CompleteTyped does not start
    // another completion.
    connect(lineEdit(), &QLineEdit::textEdited, this, &HistoryComboBox::CompleteTyped);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        UpdateToolTip();
        emit TextChanged();
    });
    connect(this, &QComboBox::activated, this, &HistoryComboBox::EntryChosen);
}

HistoryComboBox::~HistoryComboBox()
{
    if (history_)
        history_->Unbind(this);
}

void HistoryComboBox::BindHistory(HistoryList *history)
{
    if (history_)
        history_->Unbind(this);
    history_ = history;
    if (history_)
        history_->Bind(this); // fills the list at once
}

void HistoryComboBox::HistoryChanged(const HistoryList &history)
{
    Fill(history);
}

void HistoryComboBox::Fill(const HistoryList &history)
{
    const EditState state(*lineEdit());
    // The text is put back as it was: no change to tell anyone of.
    const QSignalBlocker blocker(this);
    clear();
    for (const rare::String &entry : history.Entries())
        addItem(ToQString(entry));
    // Adding to an empty combo box selects its first entry and copies it into the edit. The
    // selection is cleared before the saved text goes back, because changing the current index
    // rewrites the edit.
    setCurrentIndex(-1);
    state.RestoreTo(*lineEdit());
}

void HistoryComboBox::RestoreText()
{
    SetText(ToQString(rare::Profile().ReadString(SettingsSection, TextKey(name_), {})));
}

void HistoryComboBox::StoreText() const
{
    rare::Profile().WriteString(SettingsSection, TextKey(name_), FromQString(Text()));
}

QString HistoryComboBox::Text() const
{
    return lineEdit()->text();
}

// Completes nothing, as no textEdited is emitted, but a changed text still updates the tool tip
// and emits TextChanged.
void HistoryComboBox::SetText(const QString &text)
{
    setEditText(text);
    lineEdit()->setCursorPosition(static_cast<int>(text.size()));
}

void HistoryComboBox::Commit()
{
    const QString text = Text();
    if (history_ && !text.isEmpty())
        history_->Add(FromQString(text));
}

void HistoryComboBox::ShowNewest()
{
    if (history_)
        SetText(ToQString(history_->Newest()));
}

void HistoryComboBox::SetHint(const QString &hint)
{
    lineEdit()->setPlaceholderText(hint);
}

QString HistoryComboBox::Hint() const
{
    return lineEdit()->placeholderText();
}

void HistoryComboBox::SetDropMode(int bits)
{
    dropMode_ = bits;
}

bool HistoryComboBox::TakeDroppedPath(const rare::String &path)
{
    if (path.IsEmpty())
        return false;
    // Resolved first, so that the mode test, the existence test and the stored text all concern
    // the shortcut's target.
    const rare::String target = rare::ResolveShortcut(path);
    const bool accepted = rare::FolderExists(target)
                              ? (dropMode_ & AcceptsFolders) != 0
                              : (dropMode_ & AcceptsFiles) != 0 && rare::FileExists(target);
    if (!accepted)
        return false;
    SetText(ToQString(target));
    setFocus(Qt::OtherFocusReason);
    // Emitted last, so that a listener already finds the new text in the box.
    emit PathDropped();
    return true;
}

void HistoryComboBox::MoveKeepingText(const QRect &rect)
{
    const EditState state(*lineEdit());
    setGeometry(rect);
    state.RestoreTo(*lineEdit());
}

void HistoryComboBox::CompleteTyped(const QString &typed)
{
    // An empty text never completes: it would fill a box that the user has
    // just emptied.
    if (noCompletion_ || !history_ || typed.isEmpty())
        return;
    QLineEdit *edit = lineEdit();
    // Typing before the end completes nothing: the text behind the caret
    // would change out of sight, without a selection to type over.
    if (edit->hasSelectedText() || edit->cursorPosition() != typed.size())
        return;
    const int found = history_->FindCompletion(FromQString(typed));
    // The second test keeps an index that the list does not hold from being selected.
    if (found < 0 || found >= count())
        return;
    const QString entry = itemText(found);
    setCurrentIndex(found);
    // setCurrentIndex changes nothing when `found` is already the current entry, so the edit may
    // still hold just the typed part.
    if (edit->text() != entry)
        edit->setText(entry);
    // Typing "ho" with the entry "home" selects the last two characters, so the next key typed
    // replaces "me".
    const int typedLength = static_cast<int>(typed.size());
    edit->setSelection(typedLength, static_cast<int>(entry.size()) - typedLength);
}

void HistoryComboBox::UpdateToolTip()
{
    setToolTip(PlainToolTip(Text()));
}

void HistoryComboBox::keyPressEvent(QKeyEvent *event)
{
    // Set before the base class hands the key to the edit. After Backspace a completion would
    // bring back what was just deleted; the text test also catches a "." typed with another key
    // code.
    noCompletion_ = event->key() == Qt::Key_Period || event->key() == Qt::Key_Backspace ||
                    event->text() == QLatin1String(".");
    // With the list open, Enter goes to the base class. Otherwise it is accepted here, so that it
    // does not travel on to a parent such as a dialog with a default button.
    if (IsEnter(event->key()) && !view()->isVisible()) {
        event->accept();
        emit EnterPressed();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool HistoryComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && HandleDrag(event))
        return true;
    return QComboBox::eventFilter(watched, event);
}

void HistoryComboBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!HandleDrag(event))
        QComboBox::dragEnterEvent(event);
}

void HistoryComboBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!HandleDrag(event))
        QComboBox::dragMoveEvent(event);
}

void HistoryComboBox::dropEvent(QDropEvent *event)
{
    if (!HandleDrag(event))
        QComboBox::dropEvent(event);
}

bool HistoryComboBox::HandleDrag(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // The enter and move events derive from QDropEvent, so one cast serves all three types.
    auto *drop = static_cast<QDropEvent *>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasUrls())
        return false;
    // Ignored yet reported as handled; answering false would let the line edit take the URLs as
    // text.
    if (dropMode_ == NoDrops) {
        drop->ignore();
        return true;
    }
    // Any drop of names is completed, whether its first name is taken or not.
    drop->acceptProposedAction();
    // Entering and moving only signal acceptance; the name is read at the drop. Only the first URL
    // counts, and one that is not a local file gives an empty path, which TakeDroppedPath refuses.
    if (type == QEvent::Drop) {
        const QList<QUrl> urls = drop->mimeData()->urls();
        if (!urls.isEmpty())
            TakeDroppedPath(LocalPathOf(urls.front()));
    }
    return true;
}

void HistoryComboBox::showPopup()
{
    DropDownMeasures measures;
    const QFontMetrics metrics(font());
    for (int i = 0; i < count(); ++i)
        measures.widestEntry =
            std::max(measures.widestEntry, metrics.horizontalAdvance(itemText(i)));
    measures.edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    measures.scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // At least 1, because it divides the space further down.
    measures.itemHeight = std::max(1, count() > 0 ? view()->sizeHintForRow(0) : metrics.height());
    measures.entries = count();
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect();
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    const int above = topLeft.y() - screenArea.top();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: with a bottom of 1079,
    // a box at 100 that is 30 high has 950 rows below it.
    const int below = screenArea.bottom() - (topLeft.y() + height()) + 1;
    measures.largerSpace = std::max(above, below);
    measures.boxWidth = width();
    measures.boxLeft = topLeft.x();
    measures.screenRight = screenArea.right();
    // Width and row limit are set before the base class opens the list, so that it opens with
    // them.
    view()->setMinimumWidth(DropDownWidth(measures));
    if (count() > 0)
        setMaxVisibleItems(std::max(1, measures.largerSpace / measures.itemHeight - 1));
    QComboBox::showPopup();
}

bool DropDownNeedsScrollBar(const DropDownMeasures &measures)
{
    // Two spare rows are counted in: with 950 pixels and rows of 20, 45 entries ask for 940 and
    // fit, while 50 ask for 1040 and need the bar.
    return measures.largerSpace < measures.itemHeight * (measures.entries + 2);
}

int DropDownWidth(const DropDownMeasures &measures)
{
    int width = measures.widestEntry + 4 * measures.edge;
    if (DropDownNeedsScrollBar(measures))
        width += measures.scrollBarWidth;
    width = std::max(width, measures.boxWidth);
    // The screen limit comes last and so overrides the box's width: a box at 1800 on a screen
    // ending at 1919 gets at most 120 pixels, even when it is 200 wide. The result stays at 1 or
    // more if the box starts beyond the edge.
    return std::max(1, std::min(width, measures.screenRight - measures.boxLeft + 1));
}

} // namespace lmx
