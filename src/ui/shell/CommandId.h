// The command ids of the windows: the system's own numbers, which are also
// the string ids of the commands' texts (caption, status-bar prompt and tool
// tip, resources/strings.txt) and the numbers that the menu, toolbar and
// accelerator resources name.
#pragma once

namespace lmx {

// The one list that both the enum and the id array below are made from, so a new command is a
// single X line here. X stands for a macro that the place of use passes in: with one that writes
// "name = id," the entry X(ID_COMPARE, 32795) becomes an enumerator, with one that writes "id," it
// becomes an array element. Every line but the last needs its closing backslash, and a // comment
// cannot go between the entries, since the joined lines would make it swallow the rest. Keep the
// numbers rising and without repeats, because the array takes over this order as it stands.
#define LMX_COMMAND_IDS(X)                                                                         \
    X(ID_NEW_FILE_COMPARISON, 32771)                                                               \
    X(ID_SAVE_ALL, 32772)                                                                          \
    X(ID_VIEW_TABS, 32790)                                                                         \
    X(ID_VIEW_SUMMARY, 32791)                                                                      \
    X(ID_VIEW_MERGE_PANE, 32792)                                                                   \
    X(ID_VIEW_WHITE_SPACE, 32794)                                                                  \
    X(ID_COMPARE, 32795)                                                                           \
    X(ID_SWAP_SIDES, 32796)                                                                        \
    X(ID_OPTIONS, 32797)                                                                           \
    X(ID_PREVIOUS_DIFFERENCE, 32798)                                                               \
    X(ID_NEXT_DIFFERENCE, 32799)                                                                   \
    X(ID_HELP_CONTENTS, 32810)                                                                     \
    X(ID_CHECK_FOR_UPDATES, 32811)                                                                 \
    X(ID_MAKER_WEB_SITE, 32816)                                                                    \
    X(ID_PRODUCT_WEB_PAGE, 32820)                                                                  \
    X(ID_HELP_SUPPORT, 32821)                                                                      \
    X(ID_HELP_FEEDBACK, 32822)                                                                     \
    X(ID_NEW_FOLDER_COMPARISON, 32900)                                                             \
    X(ID_BROWSE_FOLDER, 32901)                                                                     \
    X(ID_OPEN_ROW, 32902)                                                                          \
    X(ID_BROWSE_FILE, 32903)                                                                       \
    X(ID_COPY_LINE_LEFT, 32910)                                                                    \
    X(ID_COPY_LINE_RIGHT, 32911)                                                                   \
    X(ID_DELETE_LINE, 32912)                                                                       \
    X(ID_COPY_BLOCK_LEFT, 32913)                                                                   \
    X(ID_COPY_BLOCK_RIGHT, 32914)                                                                  \
    X(ID_DELETE_BLOCK, 32915)                                                                      \
    X(ID_REPLACE_LEFT_FILE, 32916)                                                                 \
    X(ID_REPLACE_RIGHT_FILE, 32917)                                                                \
    X(ID_CLIPBOARD_LINE, 32918)                                                                    \
    X(ID_CLIPBOARD_BLOCK, 32919)                                                                   \
    X(ID_ROW_NUMBERS, 32920)                                                                       \
    X(ID_LINE_NUMBERS, 32921)                                                                      \
    X(ID_NO_NUMBERS, 32922)                                                                        \
    X(ID_OPEN_WITH_PROGRAM, 32923)                                                                 \
    X(ID_COMPARE_FOLDERS, 32924)                                                                   \
    X(ID_INSERT_EMPTY_LINE, 32925)                                                                 \
    X(ID_FIND, 32926)                                                                              \
    X(ID_FIND_NEXT, 32927)                                                                         \
    X(ID_FIND_PREVIOUS, 32928)                                                                     \
    X(ID_EXPORT_ALL, 32930)                                                                        \
    X(ID_EXPORT_DIFFERENCES, 32931)                                                                \
    X(ID_EXPORT_CONTEXT, 32932)                                                                    \
    X(ID_WINDOW_CLOSE, 57602)                                                                      \
    X(ID_FILE_SAVE, 57603)                                                                         \
    X(ID_FILE_SAVE_AS, 57604)                                                                      \
    X(ID_FILE_PRINT, 57607)                                                                        \
    X(ID_FILE_PRINT_PREVIEW, 57609)                                                                \
    X(ID_EDIT_UNDO, 57643)                                                                         \
    X(ID_EDIT_REDO, 57644)                                                                         \
    X(ID_WINDOW_CASCADE, 57650)                                                                    \
    X(ID_WINDOW_TILE_HORZ, 57651)                                                                  \
    X(ID_WINDOW_TILE_VERT, 57652)                                                                  \
    X(ID_APP_ABOUT, 57664)                                                                         \
    X(ID_APP_EXIT, 57665)                                                                          \
    X(ID_VIEW_TOOLBAR, 59392)                                                                      \
    X(ID_VIEW_STATUS_BAR, 59393)

// An unscoped enum over int, so a name such as ID_FIND passes without a cast wherever an int id is
// expected, while going from an int back to CommandId takes a cast. The compiler refuses a
// repeated name but accepts two names with the same number. Such a pair would put the number into
// AllCommandIds twice, and code that makes one object per element would then make two for it.
enum CommandId : int {
// Turns one list entry into one enumerator: X(ID_FIND, 32926) gives "ID_FIND = 32926,". The helper
// is undefined again right after the enum, so it does not leak into the files that include this
// header.
#define LMX_COMMAND_ID_ENUM(name, id) name = id,
    LMX_COMMAND_IDS(LMX_COMMAND_ID_ENUM)
#undef LMX_COMMAND_ID_ENUM
};

// Every command id, in ascending order: one action each.
inline constexpr int AllCommandIds[] = {
#define LMX_COMMAND_ID_VALUE(name, id) id,
    LMX_COMMAND_IDS(LMX_COMMAND_ID_VALUE)
#undef LMX_COMMAND_ID_VALUE
};

// Tells a listed command from any other number. The ids are not one closed range, so comparing
// with the first and last would not do: 32792 and 32794 are commands, but 32793 between them is
// not. Zero is not in the list either, which leaves it free to mean a separator in the menu and
// toolbar resources.
inline bool IsCommandId(int id)
{
    // A plain scan from the front that relies neither on the rising order nor on the gaps, so it
    // stays right wherever an entry is added to the list.
    for (const int known : AllCommandIds) {
        if (known == id)
            return true;
    }
    // Reached after every element has been compared, so an unknown, zero or negative number is
    // answered with false and not treated as an error.
    return false;
}

} // namespace lmx
