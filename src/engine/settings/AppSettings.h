// Every user preference of the system, in one process-wide object.  Loaded
// once at start-up from the section "Settings" of the profile, changed by the
// menu commands and the options dialog, saved once at exit.
//
// Only the user-interface thread writes it.  Comparison workers do not read
// it: a job takes its own copy of the comparison settings when it is created
// (ComparisonSettingsFrom, FolderSettingsFrom).
#pragma once

#include "rare/Registry.h"
#include "rare/String.h"
#include "src/engine/settings/HistoryList.h"

#include <array>
#include <vector>

namespace lmx {

// The section of the profile that holds the settings, the colours, the
// window placement "MainFrame" and the path-box texts ("LeftFile.text" ...).
inline const rare::String SettingsSection = u"Settings";

// The update service's host ("HOST" or "HOST:PORT"), until the maker's
// service has a name: a host under the reserved "invalid" domain, so that a
// check fails at once, without a lookup, and nothing leaves the machine.
inline const rare::String DefaultUpdateServer = u"updates.lorrimax.invalid";

// The stored keys in load and save order.  Each row names the key (which is
// also the getter, with Set... the setter) and its default:
//   HISTORY(name, maximum, caseSensitive)
//   INT(name, default, lowest, highest)   a value outside lowest..highest
//                                         loads as the default
//   BOOL(name, default)                   stored as "true" / "false"
//   STRING(name, default)
#define LMX_APP_SETTINGS(HISTORY, INT, BOOL, STRING)                                               \
    HISTORY(LeftFileHistory, 40, false)                                                            \
    HISTORY(MergeFileHistory, 40, false)                                                           \
    HISTORY(RightFileHistory, 40, false)                                                           \
    INT(IgnoreBlanks, 0, 0, 2)                                                                     \
    BOOL(IgnoreEmptyLines, false)                                                                  \
    BOOL(IgnoreLineEnds, true)                                                                     \
    BOOL(IgnoreCase, false)                                                                        \
    INT(TabStop, 4, 1, 16)                                                                         \
    STRING(FontFace, u"")                                                                          \
    INT(FontSize, 9, 1, 200)                                                                       \
    INT(PrinterFontSize, 9, 1, 200)                                                                \
    BOOL(ShowMergePane, false)                                                                     \
    BOOL(ShowWhiteSpace, false)                                                                    \
    INT(ShowLineNumbers, 2, 0, 2)                                                                  \
    BOOL(ViewToolBar, true)                                                                        \
    BOOL(ViewTabs, true)                                                                           \
    BOOL(ViewSummary, true)                                                                        \
    BOOL(ViewStatusBar, true)                                                                      \
    BOOL(MaximizeChildren, true)                                                                   \
    INT(OptionsTab, 0, 0, 10)                                                                      \
    BOOL(IgnoreNameCase, true)                                                                     \
    BOOL(CompareSubfolders, true)                                                                  \
    HISTORY(IncludeFilterHistory, 20, true)                                                        \
    HISTORY(ExcludeFilterHistory, 20, true)                                                        \
    BOOL(HaveIncludeFilter, false)                                                                 \
    BOOL(HaveExcludeFilter, false)                                                                 \
    BOOL(CompareAttribs, false)                                                                    \
    BOOL(CompareDate, true)                                                                        \
    BOOL(CompareSize, true)                                                                        \
    BOOL(CompareQuick, false)                                                                      \
    BOOL(CompareFull, false)                                                                       \
    BOOL(CompareMissing, true)                                                                     \
    BOOL(ShowSame, true)                                                                           \
    HISTORY(LeftFolderHistory, 40, false)                                                          \
    HISTORY(MergeFolderHistory, 40, false)                                                         \
    HISTORY(RightFolderHistory, 40, false)                                                         \
    BOOL(FolderUndo, true)                                                                         \
    BOOL(AskConfirmation, true)                                                                    \
    BOOL(AllowReadOnly, false)                                                                     \
    BOOL(IdenticalMessage, false)                                                                  \
    BOOL(DropDelete, true)                                                                         \
    BOOL(ScrollToFirst, false)                                                                     \
    BOOL(HighlightChanges, true)                                                                   \
    STRING(FindText, u"")                                                                          \
    BOOL(FindMatchCase, false)                                                                     \
    BOOL(FindWholeWord, false)                                                                     \
    BOOL(FindDownwards, true)                                                                      \
    BOOL(WrapAround, true)                                                                         \
    STRING(UpdateServer, DefaultUpdateServer)                                                      \
    STRING(ExportResults, u"export.html")

// The boolean read rule: a missing or empty text gives the default, any
// other text is true exactly when it equals "true" ignoring case.
bool ReadProfileBool(rare::ProfileStore &store, const rare::String &section,
                     const rare::String &name, bool defaultValue);
// Writes "true" or "false".
void WriteProfileBool(rare::ProfileStore &store, const rare::String &section,
                      const rare::String &name, bool value);

class AppSettings
{
public:
    // The defaults of every key, histories of maximum 10 until Load.
    AppSettings();
    AppSettings(const AppSettings &) = delete;
    AppSettings &operator=(const AppSettings &) = delete;

    // Reads every key in table order, applies the range rules, then the two
    // cross rules (both include and exclude filter on: both off; a filter
    // with an empty history: off; both quick and full content: both off),
    // and clears the close-when-identical flag.  Never fails.
    void Load(rare::ProfileStore &store);
    // Writes every key in table order and flushes the store; false when the
    // store could not be written (the previous file stays whole).
    bool Save(rare::ProfileStore &store) const;

#define LMX_DECLARE_HISTORY(name, maximum, caseSensitive)                                          \
    HistoryList &name()                                                                            \
    {                                                                                              \
        return name##_;                                                                            \
    }                                                                                              \
    const HistoryList &name() const                                                                \
    {                                                                                              \
        return name##_;                                                                            \
    }
#define LMX_DECLARE_INT(name, def, lowest, highest)                                                \
    int name() const                                                                               \
    {                                                                                              \
        return name##_;                                                                            \
    }                                                                                              \
    void Set##name(int value)                                                                      \
    {                                                                                              \
        name##_ = value;                                                                           \
    }
#define LMX_DECLARE_BOOL(name, def)                                                                \
    bool name() const                                                                              \
    {                                                                                              \
        return name##_;                                                                            \
    }                                                                                              \
    void Set##name(bool value)                                                                     \
    {                                                                                              \
        name##_ = value;                                                                           \
    }
#define LMX_DECLARE_STRING(name, def)                                                              \
    const rare::String &name() const                                                               \
    {                                                                                              \
        return name##_;                                                                            \
    }                                                                                              \
    void Set##name(const rare::String &value)                                                      \
    {                                                                                              \
        name##_ = value;                                                                           \
    }
    LMX_APP_SETTINGS(LMX_DECLARE_HISTORY, LMX_DECLARE_INT, LMX_DECLARE_BOOL, LMX_DECLARE_STRING)
#undef LMX_DECLARE_HISTORY
#undef LMX_DECLARE_INT
#undef LMX_DECLARE_BOOL
#undef LMX_DECLARE_STRING

    // The file and folder histories by side (0 left, 1 merge, 2 right).
    HistoryList &FileHistory(int side);
    HistoryList &FolderHistory(int side);

    // Preferred fixed-pitch font faces, in order of preference.  With an
    // empty FontFace the main window picks the first one installed.
    static const std::vector<rare::String> &FixedPitchFonts();

    // Run-time flags, never stored.
    bool DragInProgress() const
    {
        return dragInProgress_;
    }
    void SetDragInProgress(bool value)
    {
        dragInProgress_ = value;
    }
    // The main window shows a print preview in place of its windows.
    bool PrintPreviewActive() const
    {
        return printPreviewActive_;
    }
    void SetPrintPreviewActive(bool value)
    {
        printPreviewActive_ = value;
    }
    // Close the application after the first comparison when it finds no
    // difference (set from the command line, cleared by Load).
    bool CloseWhenIdentical() const
    {
        return closeWhenIdentical_;
    }
    void SetCloseWhenIdentical(bool value)
    {
        closeWhenIdentical_ = value;
    }

private:
#define LMX_FIELD_HISTORY(name, maximum, caseSensitive) HistoryList name##_;
#define LMX_FIELD_INT(name, def, lowest, highest) int name##_ = def;
#define LMX_FIELD_BOOL(name, def) bool name##_ = def;
#define LMX_FIELD_STRING(name, def) rare::String name##_ = def;
    LMX_APP_SETTINGS(LMX_FIELD_HISTORY, LMX_FIELD_INT, LMX_FIELD_BOOL, LMX_FIELD_STRING)
#undef LMX_FIELD_HISTORY
#undef LMX_FIELD_INT
#undef LMX_FIELD_BOOL
#undef LMX_FIELD_STRING

    bool dragInProgress_ = false;
    bool printPreviewActive_ = false;
    bool closeWhenIdentical_ = false;
};

// The process-wide settings object, which the user-interface thread reads
// and changes as the user works.  A job reads its own copy instead
// (ComparisonJob::Settings).
AppSettings &LiveSettings();

// The copy of the settings that a job takes when it is created, on the
// user-interface thread; the worker then reads only its copy.
struct ComparisonSettings;
ComparisonSettings ComparisonSettingsFrom(const AppSettings &settings);

} // namespace lmx
