/*
 * Runs the find, clipboard, export and open commands of a file frame against its compared model.
 * Handle() asks Update() for the rule of an id and acts only when the command is enabled, so the
 * menu state and the action cannot disagree. The model is fetched through Compared() whenever it
 * is needed and is not stored, because dialogs run event loops in which it may be replaced. Find
 * options travel through the live settings: the dialog's request is stored there first, and
 * Search() reads them back, which lets find next and previous repeat the last search without the
 * dialog.
 */
#include "src/ui/text/TextCommands.h"

#include "gui/BoxChoosers.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/report/HtmlReport.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"
#include "src/engine/text/DisplayRuns.h"
#include "src/engine/text/TextComparisonJob.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/DiffView.h"
#include "src/ui/shell/Prompts.h"
#include "src/ui/shell/WaitCursor.h"
#include "src/ui/text/FileFrame.h"
#include "src/ui/text/FileView.h"
#include "src/ui/text/MergeRules.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include <string>

namespace lmx {

namespace {

template<typename... Args>
QString Message(int id, const Args &...args)
{
    return ToQString(rare::LoadResStringFormatted(id, args...));
}

// The lines of rows first..last on `side` as stored, line ends included,
// each decoded as the panes decode it.  A NUL byte is a character like any
// other: it does not end the text.
QString RowsText(const TextComparisonJob &job, int side, int first, int last)
{
    std::u16string text;
    for (int row = first; row <= last; ++row) {
        // A row without a line on this side adds nothing, not even a blank line, so a block of
        // five rows with two gaps gives three lines.
        if (const std::optional<std::string_view> line = job.GetRowText(side, row))
            AppendLineUtf16(line->data(), line->size(), text);
    }
    return QString::fromStdU16String(text);
}

// The layout All leaves the switch and takes the return at the end, which also gives the function
// a value on every path.
int ExportTitle(ReportLayout layout)
{
    switch (layout) {
    case ReportLayout::All:
        break;
    case ReportLayout::Differences:
        return StrExportDifferencesTitle;
    case ReportLayout::Context:
        return StrExportContextTitle;
    }
    return StrExportAllTitle;
}

// None for an id that is no export command, which lets Handle() use it as the test for its default
// case.
std::optional<ReportLayout> ExportLayout(int id)
{
    switch (id) {
    case ID_EXPORT_ALL:
        return ReportLayout::All;
    case ID_EXPORT_DIFFERENCES:
        return ReportLayout::Differences;
    case ID_EXPORT_CONTEXT:
        return ReportLayout::Context;
    default:
        return std::nullopt;
    }
}

// Where the export chooser starts: the last report's path when its folder is
// still there, else its name alone (in the start-up folder).
QString ExportStart(const rare::String &last)
{
    const QString text = ToQString(last);
    const QString start = FileChooserStart(text, QString());
    return start.isEmpty() ? QFileInfo(text).fileName() : start;
}

} // namespace

// The frame is also the QObject parent, so it deletes this object and the reference stays valid
// until then.
TextCommands::TextCommands(FileFrame &frame)
    : QObject(&frame)
    , frame_(frame)
{}

// Both conditions matter: a state other than Compared hides the model even if the frame still has
// one. Fetch the pointer again after anything that runs an event loop.
const TextComparisonJob *TextCommands::Compared() const
{
    if (frame_.Session().State() != ComparisonState::Compared)
        return nullptr;
    return frame_.TextJob();
}

// An empty search text disables find next and previous, while the find dialog itself needs only
// rows, since the text can be typed there.
bool TextCommands::CanSearch() const
{
    const TextComparisonJob *job = Compared();
    return job && job->ItemCount() > 0 && !LiveSettings().FindText().IsEmpty();
}

bool TextCommands::CanCopy() const
{
    const ComparisonSession &session = frame_.Session();
    const ResultItem *row = session.CurrentItem();
    return Compared() && row && RowHasLine(row->kind, session.CurrentSide());
}

bool TextCommands::CanOpen() const
{
    const FileView &pane = frame_.FilePane();
    return Compared() && pane.ValidatePath(pane.PathOf(frame_.Session().CurrentSide()));
}

// Returns whether the id belongs here, not whether it is enabled. Each id accepted sets
// state.enabled, which Handle() relies on.
bool TextCommands::Update(int id, CommandState &state)
{
    switch (id) {
    case ID_FIND: {
        const TextComparisonJob *job = Compared();
        state.enabled = job && job->ItemCount() > 0;
        return true;
    }
    case ID_FIND_NEXT:
    case ID_FIND_PREVIOUS:
        state.enabled = CanSearch();
        return true;
    case ID_CLIPBOARD_LINE:
    case ID_CLIPBOARD_BLOCK:
        state.enabled = CanCopy();
        return true;
    case ID_OPEN_WITH_PROGRAM:
        state.enabled = CanOpen();
        return true;
    case ID_EXPORT_ALL:
    case ID_EXPORT_DIFFERENCES:
    case ID_EXPORT_CONTEXT:
        state.enabled = Compared() != nullptr;
        return true;
    default:
        return false;
    }
}

// The rule is worked out afresh because the state may have changed since the menu or toolbar was
// last updated. The private handlers below count on this check, for instance when they dereference
// Compared().
void TextCommands::Handle(int id)
{
    CommandState state;
    if (!Update(id, state) || !state.enabled)
        return;
    switch (id) {
    case ID_FIND:
        OpenFindDialog();
        break;
    case ID_FIND_NEXT:
    case ID_FIND_PREVIOUS:
        Search(id == ID_FIND_NEXT);
        break;
    case ID_CLIPBOARD_LINE:
    case ID_CLIPBOARD_BLOCK:
        CopyToClipboard(id == ID_CLIPBOARD_BLOCK);
        break;
    case ID_OPEN_WITH_PROGRAM:
        OpenWithProgram();
        break;
    default:
        // Update() has turned away unknown ids, so what arrives here is one of the three exports.
        if (const std::optional<ReportLayout> layout = ExportLayout(id))
            Export(*layout);
        break;
    }
}

// ---- Find

void TextCommands::OpenFindDialog()
{
    // A second call reuses the open dialog with what the user has typed in it; the settings are
    // read only for a new one.
    if (dialog_) {
        dialog_->show();
        dialog_->raise();
        dialog_->activateWindow();
        dialog_->FocusText();
        return;
    }
    const AppSettings &settings = LiveSettings();
    const FindRequest initial{ToQString(settings.FindText()), settings.FindMatchCase(),
                              settings.FindWholeWord(), settings.FindDownwards()};
    dialog_ = new FindDialog(initial, &frame_);
    // The window forgets the dialog as soon as it closes (it deletes itself
    // later).
    connect(dialog_, &QDialog::finished, this, [this] { dialog_ = nullptr; });
    connect(dialog_, &FindDialog::FindNext, this, &TextCommands::FindFromDialog);
    dialog_->show();
    dialog_->activateWindow();
}

// The settings must be written before Search(), which takes the text and both options from there
// and gets only the direction as an argument. Find next and previous pass their own direction and
// so leave the stored one as it is.
void TextCommands::FindFromDialog(const FindRequest &request)
{
    AppSettings &settings = LiveSettings();
    settings.SetFindText(FromQString(request.text));
    settings.SetFindMatchCase(request.matchCase);
    settings.SetFindWholeWord(request.wholeWord);
    settings.SetFindDownwards(request.down);
    Search(request.down);
}

void TextCommands::Search(bool down)
{
    // Tested here as well as in Handle(), because the dialog is modeless and its button can be
    // pressed when the frame no longer has a compared model.
    if (!CanSearch())
        return;
    const TextComparisonJob &job = *Compared();
    const AppSettings &settings = LiveSettings();
    ComparisonSession &session = frame_.Session();
    // The model is searched with UTF-8 bytes, so the setting is converted once for either
    // direction.
    const std::string text = settings.FindText().ToUtf8();
    const FindOptions options{settings.FindMatchCase(), settings.FindWholeWord()};
    const int side = session.CurrentSide();
    const int current = session.CurrentRow();
    const int found = down ? job.FindNext(side, current, text, options)
                           : job.FindPrevious(side, current, text, options);
    if (found < 0) {
        NotFound();
        return;
    }
    // The search wrapped round to the row it began on: the text exists, so NotFound() would be
    // wrong, and there is nothing to move.
    if (found == current)
        return;
    // The session changes first, so that the view, the pane layout and the listeners of
    // SessionChanged all find the new current row.
    session.SetCurrentRow(found);
    if (DiffView *view = frame_.View()) {
        view->EnsureVisible(found);
        view->update();
    }
    frame_.LayoutPane();
    emit frame_.SessionChanged();
}

void TextCommands::NotFound()
{
    // The message belongs to the find dialog when one is open, so that it appears over it and not
    // behind it.
    QWidget *parent = dialog_ ? static_cast<QWidget *>(dialog_) : &frame_;
    ThePrompts().Inform(parent, Message(StrTextNotFound), Prompts::Icon::Information);
    // The box may leave the focus nowhere: the panes take it, then the
    // dialog again, so that typing goes on in it.
    if (!dialog_)
        return;
    if (DiffView *view = frame_.View())
        view->setFocus(Qt::OtherFocusReason);
    dialog_->raise();
    dialog_->activateWindow();
    dialog_->FocusText();
}

// ---- Clipboard

void TextCommands::CopyToClipboard(bool wholeDifference)
{
    // Not null here: Handle() has just found CanCopy() true, which includes a compared model.
    const TextComparisonJob &job = *Compared();
    const ComparisonSession &session = frame_.Session();
    int first = session.CurrentRow();
    int last = first;
    if (wholeDifference) {
        // The current row may lie anywhere in its block. With rows 10 to 14 as the block and row
        // 12 current, rows 10 to 14 are copied.
        const BlockExtent block = job.BlockExtentAt(first);
        first = static_cast<int>(block.first);
        last = static_cast<int>(block.last);
    }
    QGuiApplication::clipboard()->setText(RowsText(job, session.CurrentSide(), first, last));
}

// ---- Export

void TextCommands::Export(ReportLayout layout)
{
    AppSettings &settings = LiveSettings();
    // An empty result means that the user cancelled; the remembered path then stays as it was.
    const QString chosen = ThePrompts().ChooseSaveFile(
        &frame_, Message(ExportTitle(layout)), ExportStart(settings.ExportResults()),
        Message(StrExportFilter), QStringLiteral(".html"));
    if (chosen.isEmpty())
        return;
    const rare::String path = FromQString(chosen);
    // The path is remembered before the report is written, so the next export starts from it even
    // if this one fails.
    settings.SetExportResults(path);
    // The chooser ran its own event loop: the model must still be there.
    const TextComparisonJob *job = Compared();
    if (!job)
        return;
    const ComparisonSession &session = frame_.Session();
    ReportOptions options = ReportOptionsFrom(settings, TheColours());
    options.differenceCount = session.DifferenceCount();
    std::string error;
    bool written;
    {
        // The inner block ends the wait cursor before a failure message can open.
        WaitCursor wait;
        written = WriteReport(layout, *job, session.Paths()[LeftSide], session.Paths()[RightSide],
                              path, options, &error);
    }
    if (!written)
        ThePrompts().Inform(
            &frame_, Message(StrExportFailed, rare::DisplayText(path), rare::TextFromUtf8(error)),
            Prompts::Icon::Error);
}

// ---- Open with the default program

void TextCommands::OpenWithProgram()
{
    const FileView &pane = frame_.FilePane();
    // CanOpen() has validated this same path just before, through Handle().
    frame_.OpenWithShell(BoxTextPath(pane.PathOf(frame_.Session().CurrentSide())));
}

} // namespace lmx
