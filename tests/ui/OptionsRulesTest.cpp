// The options dialog's plain rules: the first page, the font size boxes,
// the exclusive pairs of the folder page.
#include "src/ui/options/OptionsRules.h"

#include <QTest>

using namespace lmx;

// QTest data columns store their values by meta type, so FilterBoxes must be registered before
// addColumn and QFETCH can carry it. The macro has to stand at global scope, outside any
// namespace.
Q_DECLARE_METATYPE(lmx::FilterBoxes)

namespace {

// Element 0 is the include filter and element 1 the exclude filter, the same numbering the "kind"
// column uses below.
FilterBoxes Boxes(bool include, const QString &includeText, bool exclude,
                  const QString &excludeText)
{
    return {FilterBox{include, includeText}, FilterBox{exclude, excludeText}};
}

// Turns both boxes into one line, such as: include on "*.cpp", exclude off "". Comparing these
// strings lets a failed step print both states in readable form.
QString Describe(const FilterBoxes &boxes)
{
    auto one = [](const FilterBox &box) {
        // The two-argument arg() fills both places in one pass, so a box text that itself holds
        // "%1" or "%2" is not substituted again.
        return QStringLiteral("%1 \"%2\"").arg(box.checked ? "on" : "off", box.text);
    };
    return QStringLiteral("include %1, exclude %2").arg(one(boxes[0]), one(boxes[1]));
}

} // namespace

class OptionsRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void firstPage_data()
    {
        QTest::addColumn<int>("optionsTab");
        QTest::addColumn<int>("page");
        QTest::newRow("text") << 0 << 0;
        QTest::newRow("folder") << 1 << 1;
        QTest::newRow("display") << 2 << 2;
        // Pages run from 0 to 2; a number outside that range, above or below, opens page 0.
        QTest::newRow("stored by hand") << 5 << 0;
        QTest::newRow("the largest stored") << 10 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void firstPage()
    {
        QFETCH(int, optionsTab);
        QFETCH(int, page);
        QCOMPARE(FirstOptionsPage(optionsTab), page);
    }

    void fontSizeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        // Sizes from 1 to 200 are taken as they are; any other text gives 9.
        QTest::newRow("a number") << "12" << 12;
        QTest::newRow("smallest") << "1" << 1;
        QTest::newRow("largest") << "200" << 200;
        QTest::newRow("too large") << "201" << 9;
        QTest::newRow("zero") << "0" << 9;
        QTest::newRow("negative") << "-5" << 9;
        QTest::newRow("letters") << "abc" << 9;
        QTest::newRow("number then letters") << "12pt" << 9;
        QTest::newRow("fraction") << "10.5" << 9;
        QTest::newRow("empty") << "" << 9;
        QTest::newRow("blanks around") << " 14 " << 14;
        // The number exceeds a 32-bit int, so it has to end as 9 and not as a wrapped value that
        // might fall within the range.
        QTest::newRow("past int") << "99999999999" << 9;
    }
    void fontSizeText()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QCOMPARE(FontSizeFromText(text), size);
        // The round trip starts from the parsed size, not the typed text: "abc" gives 9, and 9
        // written out must read back as 9.
        QCOMPARE(FontSizeFromText(FontSizeText(size)), size);
    }

    // Quick and full content comparison: the last one checked wins.
    void oneOfTwo()
    {
        std::array<bool, 2> checks = {false, false};
        CheckOneOfTwo(checks, 0, true);
        QCOMPARE(checks, (std::array<bool, 2>{true, false}));
        CheckOneOfTwo(checks, 1, true);
        QCOMPARE(checks, (std::array<bool, 2>{false, true}));
        CheckOneOfTwo(checks, 1, false);
        QCOMPARE(checks, (std::array<bool, 2>{false, false}));
        // Box 1 is already off here, so this call shows that only checking a box clears its
        // partner.
        checks = {true, false};
        CheckOneOfTwo(checks, 1, false); // unchecking leaves the other alone
        QCOMPARE(checks, (std::array<bool, 2>{true, false}));
    }

    void initialFilters()
    {
        const std::array<QString, 2> newest = {"*.cpp", "*.o"};
        QCOMPARE(InitialFilterBoxes({true, false}, newest), Boxes(true, "*.cpp", false, ""));
        QCOMPARE(InitialFilterBoxes({false, true}, newest), Boxes(false, "", true, "*.o"));
        QCOMPARE(InitialFilterBoxes({false, false}, newest), Boxes(false, "", false, ""));
        // With both filters stored as on, include wins and the exclude box starts unchecked and
        // empty.
        QCOMPARE(InitialFilterBoxes({true, true}, newest), Boxes(true, "*.cpp", false, ""));
    }

    // One user step on the two filters from a given state.
    void filterSteps_data()
    {
        QTest::addColumn<FilterBoxes>("before");
        QTest::addColumn<QString>("step"); // check, uncheck or edit
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text"); // the history's newest entry, or the edited text
        QTest::addColumn<FilterBoxes>("after");

        QTest::newRow("checking include shows its newest entry")
            << Boxes(false, "", true, "*.o") << "check" << 0 << "*.cpp"
            << Boxes(true, "*.cpp", false, "");
        // Text already in the box takes precedence; the history's newest entry fills only an empty
        // box.
        QTest::newRow("checking include keeps its own text")
            << Boxes(false, "*.h", false, "") << "check" << 0 << "*.cpp"
            << Boxes(true, "*.h", false, "");
        QTest::newRow("checking with an empty history leaves the box empty")
            << Boxes(false, "", false, "") << "check" << 0 << "" << Boxes(true, "", false, "");
        // The history entry is passed for this step too, and must not turn up in the emptied box.
        QTest::newRow("unchecking include empties its box")
            << Boxes(true, "*.cpp", false, "") << "uncheck" << 0 << "*.cpp"
            << Boxes(false, "", false, "");
        QTest::newRow("checking exclude unchecks and empties include")
            << Boxes(true, "*.cpp", false, "") << "check" << 1 << "*.o"
            << Boxes(false, "", true, "*.o");
        QTest::newRow("typing into exclude unchecks and empties include")
            << Boxes(true, "*.cpp", false, "") << "edit" << 1 << "*.b"
            << Boxes(false, "", true, "*.b");
        QTest::newRow("emptying the include box unchecks it")
            << Boxes(true, "*", false, "") << "edit" << 0 << "" << Boxes(false, "", false, "");
        // Include ends up off, yet exclude is still cleared, so one empty edit can leave neither
        // filter on.
        QTest::newRow("an empty edit still empties the other")
            << Boxes(false, "", true, "*.o") << "edit" << 0 << "" << Boxes(false, "", false, "");
    }
    void filterSteps()
    {
        QFETCH(FilterBoxes, before);
        QFETCH(QString, step);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(FilterBoxes, after);
        FilterBoxes boxes = before;
        // Any step name other than "edit" goes to CheckFilter, and any but "check" counts as
        // unchecking, so a misspelt name in a row would silently run as an uncheck.
        if (step == QLatin1String("edit"))
            EditFilter(boxes, kind, text);
        else
            CheckFilter(boxes, kind, step == QLatin1String("check"), text);
        QCOMPARE(Describe(boxes), Describe(after));
    }

    void filterInForce()
    {
        QVERIFY(FilterInForce({true, "*.cpp"}));
        QVERIFY(!FilterInForce({true, ""})); // checked but empty: off
        QVERIFY(!FilterInForce({false, "*.cpp"}));
    }
};

// No application object is created, so the rules tested here must work without widgets or an event
// loop.
QTEST_APPLESS_MAIN(OptionsRulesTest)
#include "OptionsRulesTest.moc"
