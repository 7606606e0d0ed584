// The options dialog: three pages (text comparison, folder comparison,
// display) in a tab widget with OK, Cancel and Apply.
//
// The pages show the settings they are made with and write them back only
// in their OK steps: OK writes every page, tells the windows that the
// colours changed, and closes; Cancel writes nothing (the custom colours of
// the colour chooser are the one exception: they change as soon as a
// colour is chosen).  Apply, available once the display page is modified,
// writes the display page, tells the windows, and asks for a redraw
// (Applied).  The page last shown is kept in OptionsTab.
#pragma once

#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace lmx {

class ChildFrame;
class DisplayOptionsPage;
class FolderOptionsPage;
class TextOptionsPage;

class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // `settings` and `colours` are borrowed for the dialog's life.
    OptionsDialog(AppSettings &settings, Colours &colours, QWidget *parent = nullptr);

    QTabWidget *Tabs() const { return tabs_; }
    TextOptionsPage *TextOptions() const { return text_; }
    FolderOptionsPage *FolderOptions() const { return folder_; }
    DisplayOptionsPage *DisplayOptions() const { return display_; }
    QPushButton *ApplyButton() const { return apply_; }

    void accept() override;

signals:
    // Apply wrote the display page: the windows redraw.
    void Applied();

private:
    void Apply();

    AppSettings &settings_;
    QTabWidget *tabs_;
    TextOptionsPage *text_;
    FolderOptionsPage *folder_;
    DisplayOptionsPage *display_;
    QPushButton *apply_ = nullptr;
};

// The options command of a comparison window: the dialog on the live
// settings, modal over the main window; after OK or Apply `frame` lays its
// views out again (every window's unless MaximizeChildren).  Answers
// whether the dialog ended with OK.
bool RunOptionsDialog(ChildFrame &frame);

} // namespace lmx
