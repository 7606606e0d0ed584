// The options dialog on settings of its own: what each control writes after
// OK, what Cancel keeps, the first page, the exclusive pairs, the colour
// chooser and its custom colours, Apply, and a screenshot of each page.
#include "FakePrompts.h"
#include "UiTestSupport.h"

#include "gui/ColourButton.h"
#include "gui/FontComboBox.h"
#include "gui/QtColour.h"
#include "rare/MemoryRegistry.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"
#include "src/platform/QtString.h"
#include "src/platform/StartUp.h"
#include "src/ui/options/OptionsDialog.h"
#include "src/ui/shell/ColourEvents.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <map>
#include <memory>

using namespace lmx;

namespace {

using Values = std::map<QString, QString>;

// Settings and colours loaded from a memory store that holds `seeds`.
class SeededSettings
{
public:
    explicit SeededSettings(const Values &seeds = {})
    {
        for (const auto &[name, text] : seeds)
            store.SetText(SettingsSection, FromQString(name), FromQString(text));
        colours.Load(store);
        settings.Load(store);
    }

    // Every stored value after a save of the settings and the colours.
    Values Saved() const
    {
        rare::MemoryRegistry saved;
        colours.Save(saved);
        settings.Save(saved);
        Values values;
        for (const rare::String &name : saved.Names(SettingsSection))
            values[ToQString(name)] =
                ToQString(saved.ReadString(SettingsSection, name, rare::String()));
        return values;
    }

    rare::MemoryRegistry store;
    AppSettings settings;
    Colours colours;
};

// Every control starts away from the value its row below gives it.
const Values Seeds = {
    {"IgnoreBlanks", "2"},
    {"IgnoreEmptyLines", "false"},
    {"IgnoreCase", "false"},
    {"AskConfirmation", "true"},
    {"IgnoreNameCase", "true"},
    {"FolderUndo", "true"},
    {"CompareSubfolders", "true"},
    {"CompareAttribs", "false"},
    {"CompareDate", "true"},
    {"CompareSize", "true"},
    {"CompareQuick", "false"},
    {"CompareFull", "false"},
    {"CompareMissing", "true"},
    {"ShowSame", "true"},
    {"IncludeFilterHistory.count", "2"},
    {"IncludeFilterHistory.0", "*.cpp"},
    {"IncludeFilterHistory.1", "*.h"},
    {"ExcludeFilterHistory.count", "1"},
    {"ExcludeFilterHistory.0", "*.o"},
    {"HaveIncludeFilter", "true"},
    {"TabStop", "4"},
    {"FontFace", "DejaVu Sans Mono"},
    {"FontSize", "12"},
    {"PrinterFontSize", "10"},
    {"IdenticalMessage", "false"},
    {"DropDelete", "true"},
    {"ScrollToFirst", "false"},
    {"WrapAround", "true"},
    {"HighlightChanges", "true"},
};

QString ColourText(Colour colour)
{
    return QString::number(colour);
}

// A user's change of one control: "on" / "off" for a check box, a click
// for a radio button, an entry's text for a list, the typed text for a box
// with an edit field, the chosen colour ("#rrggbb") for a colour button.
struct ControlInput
{
    int page;
    int control;
    QString input;
};

// One row of the table: the change and the value it leaves in the store.
struct ControlRow
{
    const char *name;
    ControlInput change;
    QString key;
    QString stored;
};

const std::vector<ControlRow> &ControlRows()
{
    static const std::vector<ControlRow> rows = {
        {"ignore all white space", {0, 1055, ""}, "IgnoreBlanks", "1"},
        {"compare white space", {0, 1057, ""}, "IgnoreBlanks", "0"},
        {"empty lines", {0, 1018, "on"}, "IgnoreEmptyLines", "true"},
        {"case", {0, 1020, "on"}, "IgnoreCase", "true"},
        {"ask confirmation", {0, 1063, "off"}, "AskConfirmation", "false"},
        {"name case", {1, 1035, "off"}, "IgnoreNameCase", "false"},
        {"folder undo", {1, 1051, "off"}, "FolderUndo", "false"},
        {"subfolders", {1, 1058, "off"}, "CompareSubfolders", "false"},
        {"attributes", {1, 1036, "on"}, "CompareAttribs", "true"},
        {"date", {1, 1037, "off"}, "CompareDate", "false"},
        {"size", {1, 1038, "off"}, "CompareSize", "false"},
        {"quick content", {1, 1039, "on"}, "CompareQuick", "true"},
        {"full content", {1, 1040, "on"}, "CompareFull", "true"},
        {"missing files", {1, 1050, "off"}, "CompareMissing", "false"},
        {"hide identical", {1, 1065, "on"}, "ShowSame", "false"},
        {"include off", {1, 1041, "off"}, "HaveIncludeFilter", "false"},
        {"exclude on", {1, 1042, "on"}, "HaveExcludeFilter", "true"},
        {"include typed", {1, 1043, "*.txt"}, "IncludeFilterHistory.0", "*.txt"},
        {"exclude typed", {1, 1044, "*.bak"}, "ExcludeFilterHistory.0", "*.bak"},
        {"exclude typed keeps the history", {1, 1044, "*.bak"}, "ExcludeFilterHistory.1", "*.o"},
        {"exclude typed is in force", {1, 1044, "*.bak"}, "HaveExcludeFilter", "true"},
        {"exclude typed puts include out", {1, 1044, "*.bak"}, "HaveIncludeFilter", "false"},
        {"tab stop", {2, 1021, "8"}, "TabStop", "8"},
        {"font", {2, 1022, "DejaVu Serif"}, "FontFace", "DejaVu Serif"},
        {"font size", {2, 1023, "14"}, "FontSize", "14"},
        {"font size letters", {2, 1023, "abc"}, "FontSize", "9"},
        {"font size zero", {2, 1023, "0"}, "FontSize", "9"},
        {"printer font size largest", {2, 1024, "200"}, "PrinterFontSize", "200"},
        {"printer font size too large", {2, 1024, "201"}, "PrinterFontSize", "9"},
        {"identical message", {2, 1061, "on"}, "IdenticalMessage", "true"},
        {"drop delete", {2, 1064, "off"}, "DropDelete", "false"},
        {"scroll to first", {2, 1062, "on"}, "ScrollToFirst", "true"},
        {"wrap around", {2, 1067, "off"}, "WrapAround", "false"},
        {"highlight", {2, 1066, "off"}, "HighlightChanges", "false"},
        {"left colour", {2, 1052, "#102030"}, "LeftBkColor", ColourText(0x302010)},
        {"right colour", {2, 1053, "#123456"}, "RightBkColor", ColourText(0x563412)},
        // The right side's default colour given to the change colour: a
        // swap of red and blue would store the change colour's default.
        {"change colour", {2, 1054, "#a6caf0"}, "ChangeBkColor", ColourText(0xF0CAA6)},
        {"empty colour", {2, 1055, "#010203"}, "EmptyBkColor", ColourText(0x030201)},
    };
    return rows;
}

QWidget *Control(OptionsDialog &dialog, int page, int control)
{
    return dialog.Tabs()->widget(page)->findChild<QWidget *>(QString::number(control));
}

template<typename Widget>
Widget *ControlAs(OptionsDialog &dialog, int page, int control)
{
    return qobject_cast<Widget *>(Control(dialog, page, control));
}

// Types `text` into a box's edit field over what it holds, as a user does.
void TypeInto(QComboBox *box, const QString &text)
{
    QLineEdit *edit = box->lineEdit();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Makes the change as the user would (clicks, typing, a choice from a
// list), so that the page's rules run.
void Change(OptionsDialog &dialog, FakePrompts &prompts, const ControlInput &change)
{
    QWidget *widget = Control(dialog, change.page, change.control);
    QVERIFY2(widget, qPrintable(QString::number(change.control)));
    if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
        radio->click();
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        if (check->isChecked() != (change.input == QLatin1String("on")))
            check->click();
    } else if (auto *colour = qobject_cast<ColourButton *>(widget)) {
        prompts.colours.push_back(QColor(change.input));
        colour->click();
    } else if (auto *box = qobject_cast<QComboBox *>(widget)) {
        if (box->isEditable()) {
            TypeInto(box, change.input);
        } else {
            const int index =
                box->findText(change.input, Qt::MatchExactly | Qt::MatchCaseSensitive);
            QVERIFY2(index >= 0, qPrintable(change.input));
            box->setCurrentIndex(index);
            emit box->activated(index);
        }
    } else {
        QFAIL("a control of an unknown kind");
    }
}

bool Checked(OptionsDialog &dialog, int page, int control)
{
    return ControlAs<QAbstractButton>(dialog, page, control)->isChecked();
}

QString BoxText(OptionsDialog &dialog, int control)
{
    return ControlAs<QComboBox>(dialog, 1, control)->currentText();
}

} // namespace

class OptionsDialogTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchProfile> profile_;
    std::unique_ptr<StartUp> startUp_;

private slots:
    // The bundle for the texts and icons; each test has settings of its own.
    void initTestCase()
    {
        profile_ = std::make_unique<ScratchProfile>();
        startUp_ = std::make_unique<StartUp>(profile_->Folders());
        QVERIFY(startUp_->LoadBundle());
    }
    void cleanupTestCase()
    {
        startUp_.reset();
        profile_.reset();
    }

    void pagesShowTheSettings()
    {
        SeededSettings seeded(Seeds);
        OptionsDialog dialog(seeded.settings, seeded.colours);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
        QCOMPARE(dialog.Tabs()->count(), 3);
        QVERIFY(Checked(dialog, 0, 1056)); // IgnoreBlanks 2
        QVERIFY(!Checked(dialog, 0, 1055) && !Checked(dialog, 0, 1057));
        QVERIFY(Checked(dialog, 0, 1063));
        QVERIFY(!Checked(dialog, 1, 1065)); // ShowSame: identical files shown
        QVERIFY(Checked(dialog, 1, 1041));
        QCOMPARE(BoxText(dialog, 1043), QStringLiteral("*.cpp"));
        QCOMPARE(BoxText(dialog, 1044), QString());
        QCOMPARE(ControlAs<QComboBox>(dialog, 2, 1021)->currentText(), QStringLiteral("4"));
        QCOMPARE(ControlAs<FontComboBox>(dialog, 2, 1022)->SelectedFace(),
                 QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(ControlAs<QComboBox>(dialog, 2, 1023)->currentText(), QStringLiteral("12"));
        QCOMPARE(ControlAs<QComboBox>(dialog, 2, 1024)->currentText(), QStringLiteral("10"));
        QCOMPARE(ControlAs<ColourButton>(dialog, 2, 1053)->Colour(), DefaultRightBkColor);
        for (int page = 0; page < 3; ++page)
            QVERIFY(!dialog.Tabs()->tabIcon(page).isNull());
    }

    void controlWritesItsSettingAfterOk_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t row = 0; row < ControlRows().size(); ++row)
            QTest::newRow(ControlRows()[row].name) << static_cast<int>(row);
    }
    void controlWritesItsSettingAfterOk()
    {
        QFETCH(int, row);
        const ControlRow &expected = ControlRows()[row];
        SeededSettings seeded(Seeds);
        const Values before = seeded.Saved();
        FakePrompts prompts;
        OptionsDialog dialog(seeded.settings, seeded.colours);
        Change(dialog, prompts, expected.change);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const Values after = seeded.Saved();
        QCOMPARE(after.at(expected.key), expected.stored);
        const auto old = before.find(expected.key);
        QVERIFY(old == before.end() || old->second != expected.stored);
    }

    // Every control changed, then Cancel: the store written from the
    // settings holds what it held before, value for value.
    void cancelKeepsEverySetting()
    {
        SeededSettings seeded(Seeds);
        const Values before = seeded.Saved();
        FakePrompts prompts;
        OptionsDialog dialog(seeded.settings, seeded.colours);
        for (const ControlRow &row : ControlRows())
            Change(dialog, prompts, row.change);
        QCOMPARE(prompts.colours.size(), std::size_t(0)); // every colour was taken
        dialog.reject();
        QCOMPARE(seeded.Saved(), before);
    }

    // Whatever page is shown last is remembered, Cancel or not.
    void firstPageAndPageRemembered_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("display") << "2" << 2;
        QTest::newRow("folder") << "1" << 1;
        QTest::newRow("stored by hand") << "5" << 0;
    }
    void firstPageAndPageRemembered()
    {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        SeededSettings seeded({{"OptionsTab", stored}});
        OptionsDialog dialog(seeded.settings, seeded.colours);
        QCOMPARE(dialog.Tabs()->currentIndex(), shown);
        QCOMPARE(seeded.settings.OptionsTab(), shown);
        dialog.Tabs()->setCurrentIndex((shown + 1) % 3);
        dialog.reject();
        QCOMPARE(seeded.settings.OptionsTab(), (shown + 1) % 3);
    }

    void quickAndFullExcludeEachOther()
    {
        SeededSettings seeded(Seeds);
        FakePrompts prompts;
        OptionsDialog dialog(seeded.settings, seeded.colours);
        Change(dialog, prompts, {1, 1039, "on"});
        Change(dialog, prompts, {1, 1040, "on"});
        QVERIFY(!Checked(dialog, 1, 1039));
        Change(dialog, prompts, {1, 1039, "on"});
        QVERIFY(!Checked(dialog, 1, 1040));
        dialog.accept();
        QVERIFY(seeded.settings.CompareQuick());
        QVERIFY(!seeded.settings.CompareFull());
    }

    // The rules (OptionsRulesTest) reach the controls; each step from the
    // state the one before left.
    void filterBoxesFollowTheRules()
    {
        SeededSettings seeded(Seeds);
        FakePrompts prompts;
        OptionsDialog dialog(seeded.settings, seeded.colours);
        struct Step
        {
            ControlInput change;
            bool include;
            QString includeText;
            bool exclude;
            QString excludeText;
        };
        const Step steps[] = {
            {{1, 1044, "*.tmp"}, false, "", true, "*.tmp"}, // typing into exclude
            {{1, 1041, "on"}, true, "*.cpp", false, ""},    // newest include entry
            {{1, 1041, "off"}, false, "", false, ""},
            {{1, 1043, "*.c"}, true, "*.c", false, ""},
            {{1, 1042, "on"}, false, "", true, "*.o"},
            {{1, 1044, ""}, false, "", false, ""}, // an emptied box unchecks its filter
        };
        for (const Step &step : steps) {
            Change(dialog, prompts, step.change);
            const QString at = QString::number(&step - steps);
            QVERIFY2(Checked(dialog, 1, 1041) == step.include, qPrintable(at));
            QCOMPARE(BoxText(dialog, 1043), step.includeText);
            QVERIFY2(Checked(dialog, 1, 1042) == step.exclude, qPrintable(at));
            QCOMPARE(BoxText(dialog, 1044), step.excludeText);
        }
        // Choosing an entry from the list acts as typing it.
        auto *include = ControlAs<QComboBox>(dialog, 1, 1043);
        QCOMPARE(include->count(), 2);
        include->setCurrentIndex(1);
        emit include->activated(1);
        QVERIFY(Checked(dialog, 1, 1041));
        QCOMPARE(BoxText(dialog, 1043), QStringLiteral("*.h"));
        dialog.accept();
        QVERIFY(seeded.settings.HaveIncludeFilter());
        QCOMPARE(ToQString(seeded.settings.IncludeFilterHistory().Newest()), QStringLiteral("*.h"));
        QCOMPARE(seeded.settings.IncludeFilterHistory().Count(), 2);
    }

    // With no include history, checking the filter leaves its box empty;
    // OK then leaves the filter off and the history empty.
    void checkedEmptyFilterStaysOff()
    {
        SeededSettings seeded;
        FakePrompts prompts;
        OptionsDialog dialog(seeded.settings, seeded.colours);
        Change(dialog, prompts, {1, 1041, "on"});
        QVERIFY(Checked(dialog, 1, 1041));
        dialog.accept();
        QVERIFY(!seeded.settings.HaveIncludeFilter());
        QCOMPARE(seeded.settings.IncludeFilterHistory().Count(), 0);
    }

    // A face that is not installed selects no entry; OK then leaves
    // FontFace empty (the panes fall back to a fixed-pitch font), never a
    // substitute's name.
    void fontFaceByExactNameOrNone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("afterOk");
        QTest::newRow("installed") << "DejaVu Sans Mono"
                                   << "DejaVu Sans Mono";
        QTest::newRow("other case") << "dejavu sans mono"
                                    << "";
        QTest::newRow("not installed") << "Andale Mono"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fontFaceByExactNameOrNone()
    {
        QFETCH(QString, stored);
        QFETCH(QString, afterOk);
        SeededSettings seeded({{"FontFace", stored}});
        OptionsDialog dialog(seeded.settings, seeded.colours);
        QCOMPARE(ControlAs<FontComboBox>(dialog, 2, 1022)->SelectedFace(), afterOk);
        dialog.accept();
        QCOMPARE(ToQString(seeded.settings.FontFace()), afterOk);
    }

    // The chooser opens at the button's colour with our 16 custom colours;
    // the custom colours it leaves come back at once and stay after Cancel,
    // the button's new colour does not.
    void customColoursOutliveCancel()
    {
        SeededSettings seeded(Seeds);
        FakePrompts prompts;
        prompts.editCustomColours = [](QList<QColor> &custom) { custom[5] = QColor(1, 2, 3); };
        OptionsDialog dialog(seeded.settings, seeded.colours);
        Change(dialog, prompts, {2, 1053, "#a6caf0"});
        QCOMPARE(prompts.colourStarts.size(), std::size_t(1));
        QCOMPARE(prompts.colourStarts[0], QColor(166, 202, 240)); // 0xF0CAA6
        QCOMPARE(prompts.customColoursShown.size(), CustomColourCount);
        QCOMPARE(prompts.customColoursShown[2], ToQColor(DefaultChangeBkColor));
        QCOMPARE(prompts.customColoursShown[5], QColor(Qt::white));
        QCOMPARE(seeded.colours.CustomColour(5), MakeColour(1, 2, 3)); // at once
        QCOMPARE(ControlAs<ColourButton>(dialog, 2, 1053)->Colour(), Colour(0xF0CAA6));
        dialog.reject();
        QCOMPARE(seeded.colours.CustomColour(5), MakeColour(1, 2, 3));
        QCOMPARE(seeded.colours.RightBkColor(), DefaultRightBkColor);
    }

    // A chooser closed without a colour changes nothing, not even the
    // custom colours, and leaves Apply off.
    void colourChooserCancelled()
    {
        SeededSettings seeded(Seeds);
        FakePrompts prompts;
        prompts.editCustomColours = [](QList<QColor> &custom) { custom[0] = QColor(9, 9, 9); };
        OptionsDialog dialog(seeded.settings, seeded.colours);
        ControlAs<ColourButton>(dialog, 2, 1052)->click();
        QCOMPARE(prompts.colourStarts.size(), std::size_t(1));
        QCOMPARE(seeded.colours.CustomColour(0), DefaultLeftBkColor);
        QCOMPARE(ControlAs<ColourButton>(dialog, 2, 1052)->Colour(), DefaultLeftBkColor);
        QVERIFY(!dialog.ApplyButton()->isEnabled());
    }

    // Apply waits for a change the windows show.
    void applyEnabledByWhatTheWindowsShow_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("enables");
        QTest::newRow("tab stop") << 1021 << "2" << true;
        QTest::newRow("font") << 1022 << "DejaVu Serif" << true;
        QTest::newRow("font size") << 1023 << "11" << true;
        QTest::newRow("highlight") << 1066 << "off" << true;
        QTest::newRow("colour") << 1054 << "#808080" << true;
        QTest::newRow("printer font size") << 1024 << "11" << false;
        QTest::newRow("identical message") << 1061 << "on" << false;
        QTest::newRow("wrap around") << 1067 << "off" << false;
    }
    void applyEnabledByWhatTheWindowsShow()
    {
        QFETCH(int, control);
        QFETCH(QString, input);
        QFETCH(bool, enables);
        SeededSettings seeded(Seeds);
        FakePrompts prompts;
        OptionsDialog dialog(seeded.settings, seeded.colours);
        QVERIFY(!dialog.ApplyButton()->isEnabled());
        Change(dialog, prompts, {2, control, input});
        QCOMPARE(dialog.ApplyButton()->isEnabled(), enables);
    }

    // Apply writes the display page alone, tells the windows and asks for
    // the redraw; OK writes every page before it tells them.
    void applyAndOkTellTheWindows()
    {
        SeededSettings seeded(Seeds);
        FakePrompts prompts;
        OptionsDialog dialog(seeded.settings, seeded.colours);
        QSignalSpy applied(&dialog, &OptionsDialog::Applied);
        std::vector<Colour> seenChangeColours;
        std::vector<bool> seenIgnoreCase;
        const QMetaObject::Connection told =
            connect(&ColourEvents::Instance(), &ColourEvents::ColoursChanged, this, [&] {
                seenChangeColours.push_back(seeded.colours.ChangeBkColor());
                seenIgnoreCase.push_back(seeded.settings.IgnoreCase());
            });
        Change(dialog, prompts, {0, 1020, "on"});
        Change(dialog, prompts, {2, 1054, "#808080"});
        Change(dialog, prompts, {2, 1021, "8"});
        QVERIFY(dialog.ApplyButton()->isEnabled());
        dialog.ApplyButton()->click();
        QCOMPARE(applied.count(), 1);
        QVERIFY(!dialog.ApplyButton()->isEnabled());
        QCOMPARE(seeded.settings.TabStop(), 8);
        QCOMPARE(seeded.colours.DarkerChange(), MakeColour(76, 76, 76)); // 128 x 60 / 100
        QVERIFY(!seeded.settings.IgnoreCase());                          // not the text page

        dialog.accept();
        disconnect(told);
        QCOMPARE(seenChangeColours, (std::vector<Colour>{0x808080, 0x808080}));
        QCOMPARE(seenIgnoreCase, (std::vector<bool>{false, true}));
        QCOMPARE(applied.count(), 1); // OK's redraw is the caller's
    }

    // Opening with every installed font stays quick; the screenshots are
    // kept beside the test for a look.
    void screenshotOfEachPage()
    {
        SeededSettings seeded(Seeds);
        OptionsDialog dialog(seeded.settings, seeded.colours);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString folder = QDir::current().filePath(QStringLiteral("screenshots"));
        QVERIFY(QDir().mkpath(folder));
        const char *names[] = {"options-text.png", "options-folder.png", "options-display.png"};
        for (int page = 0; page < 3; ++page) {
            dialog.Tabs()->setCurrentIndex(page);
            const QImage shot = dialog.grab().toImage();
            QVERIFY(!shot.isNull());
            QVERIFY(shot.save(QDir(folder).filePath(QLatin1String(names[page]))));
        }
        // The font list open, each face drawn in itself.
        auto *font = ControlAs<FontComboBox>(dialog, 2, 1022);
        font->showPopup();
        QWidget *list = font->view()->window();
        QVERIFY(list != &dialog && list->isVisible());
        QVERIFY(list->grab().save(QDir(folder).filePath(QStringLiteral("options-font-list.png"))));
        font->hidePopup();
    }
};

QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialogTest.moc"
