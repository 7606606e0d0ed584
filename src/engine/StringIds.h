// Ids of the strings of the resource bundle (resources/strings.txt).  Code
// asks for strings through these names only, so that a test can check that the
// table holds every id the program uses.  Command strings are looked up by
// command id (caption, prompt and tool tip joined by line feeds).
#pragma once

namespace lmx {

// The one list behind both the enum and AllStringIds: whoever expands it passes a macro of two
// arguments as X, which is applied to each row in turn. A new string needs a single row here and
// reaches both, but its number must also be in the resource table. Rows stand in ascending order
// with gaps, for example between 2013 and 2015. Every row except the last needs its closing
// backslash, and a // comment inside the list would swallow the rows after it. A repeated name
// fails to compile, while a repeated number passes the compiler silently.
#define LMX_STRING_IDS(X)                                                                          \
    X(StrMainFrameTitle, 100)                                                                      \
    X(StrOpenLeftFileTitle, 2000)                                                                  \
    X(StrOpenMergeFileTitle, 2001)                                                                 \
    X(StrOpenRightFileTitle, 2002)                                                                 \
    X(StrSaveLeftFileTitle, 2003)                                                                  \
    X(StrSaveMergeFileTitle, 2004)                                                                 \
    X(StrSaveRightFileTitle, 2005)                                                                 \
    X(StrBrowseLeftFileTip, 2006)                                                                  \
    X(StrBrowseRightFileTip, 2007)                                                                 \
    X(StrBrowseMergeFileTip, 2008)                                                                 \
    X(StrFileFilter, 2009)                                                                         \
    X(StrFileHint, 2010)                                                                           \
    X(StrTwoSidesTitle, 2011)                                                                      \
    X(StrThreeSidesTitle, 2012)                                                                    \
    X(StrDifferenceCount, 2013)                                                                    \
    X(StrDifferenceSingular, 2015)                                                                 \
    X(StrDifferencePlural, 2016)                                                                   \
    X(StrCannotUndo, 2017)                                                                         \
    X(StrCannotRedo, 2018)                                                                         \
    X(StrUndoAction, 2019)                                                                         \
    X(StrRedoAction, 2020)                                                                         \
    X(StrOptionsCaption, 2026)                                                                     \
    X(StrBrowseLeftFolderTip, 2027)                                                                \
    X(StrBrowseMergeFolderTip, 2028)                                                               \
    X(StrBrowseRightFolderTip, 2029)                                                               \
    X(StrFolderHint, 2030)                                                                         \
    X(StrChooseLeftFolderTitle, 2031)                                                              \
    X(StrChooseMergeFolderTitle, 2032)                                                             \
    X(StrChooseRightFolderTitle, 2033)                                                             \
    X(StrNoteHidden, 2034)                                                                         \
    X(StrNoteReadOnly, 2035)                                                                       \
    X(StrNoteNewer, 2036)                                                                          \
    X(StrNoteOlder, 2037)                                                                          \
    X(StrNoteLarger, 2038)                                                                         \
    X(StrNoteSmaller, 2039)                                                                        \
    X(StrNoteContent, 2040)                                                                        \
    X(StrExportAllTitle, 2041)                                                                     \
    X(StrExportFilter, 2042)                                                                       \
    X(StrExportDifferencesTitle, 2043)                                                             \
    X(StrExportContextTitle, 2044)                                                                 \
    X(StrNoteUnreadable, 2045)                                                                     \
    X(StrProductHomeUrl, 2100)                                                                     \
    X(StrFileEmptyMessage, 2101)                                                                   \
    X(StrComparingMessage, 2102)                                                                   \
    X(StrLeftFileMissing, 2103)                                                                    \
    X(StrMergeFileMissing, 2104)                                                                   \
    X(StrRightFileMissing, 2105)                                                                   \
    X(StrDiffProgramMissing, 2106)                                                                 \
    X(StrDiffProgramNotStarted, 2107)                                                              \
    X(StrDiffOutputUnusable, 2108)                                                                 \
    X(StrSaveFailed, 2109)                                                                         \
    X(StrFileChanged, 2110)                                                                        \
    X(StrNotMinimal, 2111)                                                                         \
    X(StrFolderEmptyMessage, 2112)                                                                 \
    X(StrLeftFolderMissing, 2113)                                                                  \
    X(StrMergeFolderMissing, 2114)                                                                 \
    X(StrRightFolderMissing, 2115)                                                                 \
    X(StrProgressBackingUp, 2116)                                                                  \
    X(StrProgressRestoring, 2117)                                                                  \
    X(StrProgressDeleting, 2118)                                                                   \
    X(StrProgressCopying, 2119)                                                                    \
    X(StrSwitchIgnored, 2120)                                                                      \
    X(StrNotFileOrFolder, 2121)                                                                    \
    X(StrFilesIdentical, 2122)                                                                     \
    X(StrFoldersIdentical, 2123)                                                                   \
    X(StrSaveChangesQuestion, 2124)                                                                \
    X(StrReplaceFileQuestion, 2125)                                                                \
    X(StrTextNotFound, 2126)                                                                       \
    X(StrPrintPageNumber, 2128)                                                                    \
    X(StrReportDateTime, 2129)                                                                     \
    X(StrPrintHeader, 2130)                                                                        \
    X(StrDeleteForGoodQuestion, 2131)                                                              \
    X(StrOverwriteChangedFile, 2133)                                                               \
    X(StrExportFailed, 2140)                                                                       \
    X(StrOpenFailed, 2141)                                                                         \
    X(StrNoProgram, 2142)                                                                          \
    X(StrPreviewPreviousPage, 2150)                                                                \
    X(StrPreviewNextPage, 2151)                                                                    \
    X(StrPreviewZoomIn, 2152)                                                                      \
    X(StrPreviewZoomOut, 2153)                                                                     \
    X(StrPreviewClose, 2154)                                                                       \
    X(StrPrintFileFailed, 2155)                                                                    \
    X(StrUpdateCheckFailed, 2200)                                                                  \
    X(StrNoUpdateAvailable, 2201)                                                                  \
    X(StrUpdateVersionLabel, 2202)                                                                 \
    X(StrUpdateDateLabel, 2203)                                                                    \
    X(StrUpdateSizeLabel, 2204)                                                                    \
    X(StrUpdateSizeKilobytes, 2205)                                                                \
    X(StrUpdateSizeMegabytes, 2206)                                                                \
    X(StrUpdateDownloadPrompt, 2207)                                                               \
    X(StrUpdateLanguage, 2209)                                                                     \
    X(StrUpdateProgressText, 2210)                                                                 \
    X(StrUpdateOfferTitle, 2211)                                                                   \
    X(StrMakerHomeUrl, 2212)                                                                       \
    X(StrSupportAddress, 2213)                                                                     \
    X(StrAboutTitle, 2214)                                                                         \
    X(StrAboutVersion, 2215)                                                                       \
    X(StrAboutDescription, 2216)                                                                   \
    X(StrDescDeleteLine, 2300)                                                                     \
    X(StrDescDeleteBlock, 2301)                                                                    \
    X(StrDescCopyLineLeft, 2302)                                                                   \
    X(StrDescCopyBlockLeft, 2303)                                                                  \
    X(StrDescCopyLineRight, 2304)                                                                  \
    X(StrDescCopyBlockRight, 2305)                                                                 \
    X(StrDescMoveLine, 2308)                                                                       \
    X(StrDescMoveBlock, 2309)                                                                      \
    X(StrDescInsertLine, 2310)                                                                     \
    X(StrMenuFile, 2400)                                                                           \
    X(StrMenuEdit, 2401)                                                                           \
    X(StrMenuMerge, 2402)                                                                          \
    X(StrMenuView, 2403)                                                                           \
    X(StrMenuWindow, 2404)                                                                         \
    X(StrMenuHelp, 2405)                                                                           \
    X(StrOptionsTextPage, 2500)                                                                    \
    X(StrOptionsFolderPage, 2501)                                                                  \
    X(StrOptionsDisplayPage, 2502)                                                                 \
    X(StrOptionsWhiteSpace, 2503)                                                                  \
    X(StrOptionsCompareBlanks, 2504)                                                               \
    X(StrOptionsIgnoreAllBlanks, 2505)                                                             \
    X(StrOptionsIgnoreBlankAmount, 2506)                                                           \
    X(StrOptionsIgnoreEmptyLines, 2507)                                                            \
    X(StrOptionsIgnoreCase, 2508)                                                                  \
    X(StrOptionsAskConfirmation, 2509)                                                             \
    X(StrOptionsIgnoreNameCase, 2510)                                                              \
    X(StrOptionsFolderUndo, 2511)                                                                  \
    X(StrOptionsCompareSubfolders, 2512)                                                           \
    X(StrOptionsCriteria, 2513)                                                                    \
    X(StrOptionsCompareAttribs, 2514)                                                              \
    X(StrOptionsCompareDate, 2515)                                                                 \
    X(StrOptionsCompareSize, 2516)                                                                 \
    X(StrOptionsCompareQuick, 2517)                                                                \
    X(StrOptionsCompareFull, 2518)                                                                 \
    X(StrOptionsCompareMissing, 2519)                                                              \
    X(StrOptionsHideSame, 2520)                                                                    \
    X(StrOptionsIncludeFilter, 2521)                                                               \
    X(StrOptionsExcludeFilter, 2522)                                                               \
    X(StrOptionsFilters, 2523)                                                                     \
    X(StrOptionsTabStop, 2524)                                                                     \
    X(StrOptionsFont, 2525)                                                                        \
    X(StrOptionsFontSize, 2526)                                                                    \
    X(StrOptionsPrinterFontSize, 2527)                                                             \
    X(StrOptionsIdenticalMessage, 2528)                                                            \
    X(StrOptionsDropDelete, 2529)                                                                  \
    X(StrOptionsScrollToFirst, 2530)                                                               \
    X(StrOptionsWrapAround, 2531)                                                                  \
    X(StrOptionsHighlightChanges, 2532)                                                            \
    X(StrOptionsColours, 2533)                                                                     \
    X(StrOptionsLeftColour, 2534)                                                                  \
    X(StrOptionsRightColour, 2535)                                                                 \
    X(StrOptionsChangeColour, 2536)                                                                \
    X(StrOptionsEmptyColour, 2537)                                                                 \
    X(StrFindTitle, 2600)                                                                          \
    X(StrFindWhat, 2601)                                                                           \
    X(StrFindWholeWord, 2602)                                                                      \
    X(StrFindMatchCase, 2603)                                                                      \
    X(StrFindDirection, 2604)                                                                      \
    X(StrFindUp, 2605)                                                                             \
    X(StrFindDown, 2606)                                                                           \
    X(StrFindNextButton, 2607)                                                                     \
    X(StrFindClose, 2608)                                                                          \
    X(StrPrintingPageNumber, 61507)

// Each row becomes one enumerator, so X(StrFileHint, 2010) turns into "StrFileHint = 2010,"; the
// comma after the last one is allowed. The enum is unscoped, so its names are used without a
// prefix and convert to int by themselves, and its fixed underlying type lets any int be cast to
// it, even a number the list does not hold. The helper macro is undefined right after use, to keep
// it out of the files that include this header. The array below takes the numbers from the same
// rows, in the same order.
enum StringId : int {
#define LMX_STRING_ID_ENUM(name, id) name = id,
    LMX_STRING_IDS(LMX_STRING_ID_ENUM)
#undef LMX_STRING_ID_ENUM
};

// Every id above, for the check against the table.
inline constexpr int AllStringIds[] = {
#define LMX_STRING_ID_VALUE(name, id) id,
    LMX_STRING_IDS(LMX_STRING_ID_VALUE)
#undef LMX_STRING_ID_VALUE
};

// The command strings (ids 32771 and up, 57602 and up) are the windows':
// src/ui/shell/CommandId.h lists them, and the window tests check each.

} // namespace lmx
