/*
 * Exercises AppSettings against an in-memory registry, so no real user settings are touched. Most
 * tests plant raw text with Stage, call Load and check the getters; the saving tests go the other
 * way and look at the raw text through Stored. Every test builds its own objects, so the tests can
 * run in any order.
 */
#include "src/engine/settings/AppSettings.h"

#include "rare/MemoryRegistry.h"
#include "src/engine/job/ComparisonSettings.h"

#include <gtest/gtest.h>

#include <string>

using lmx::AppSettings;
using lmx::SettingsSection;
using rare::MemoryRegistry;
using rare::String;

namespace {

// Writes the raw text past the setters, which lets a test plant values that are malformed or out
// of range.
void Stage(MemoryRegistry &store, const char16_t *name, const char16_t *text)
{
    store.SetText(SettingsSection, name, text);
}

// The fallback text stands out from real values, so a key that was not written fails the
// comparison with a telling message.
String Stored(MemoryRegistry &store, const String &name)
{
    return store.ReadString(SettingsSection, name, u"<missing>");
}

} // namespace

// Load runs on an empty store, so these are the values it falls back to for missing keys. The
// histories differ by kind: 40 entries for the left files against 20 for the include filters, and
// letter case matters for the filter patterns but not for the right folders.
TEST(AppSettings, DefaultsWhenTheStoreIsEmpty)
{
    MemoryRegistry store;
    AppSettings settings;
    settings.Load(store);
    EXPECT_EQ(settings.IgnoreBlanks(), 0);
    EXPECT_TRUE(settings.IgnoreLineEnds());
    EXPECT_EQ(settings.TabStop(), 4);
    EXPECT_EQ(settings.FontSize(), 9);
    EXPECT_EQ(settings.ShowLineNumbers(), 2);
    EXPECT_TRUE(settings.WrapAround());
    EXPECT_FALSE(settings.CompareQuick());
    EXPECT_EQ(settings.ExportResults(), String(u"export.html"));
    EXPECT_EQ(settings.LeftFileHistory().Maximum(), 40);
    EXPECT_EQ(settings.IncludeFilterHistory().Maximum(), 20);
    EXPECT_TRUE(settings.IncludeFilterHistory().CaseSensitive());
    EXPECT_FALSE(settings.RightFolderHistory().CaseSensitive());
    EXPECT_TRUE(settings.AskConfirmation()) << "merges are not dropped without a question";
}

// The default is true, so a false result can only come from the stored text having been read.
TEST(AppSettings, StoredFalseAskConfirmationIsHonoured)
{
    MemoryRegistry store;
    Stage(store, u"AskConfirmation", u"false");
    AppSettings settings;
    settings.Load(store);
    EXPECT_FALSE(settings.AskConfirmation());
}

// A value out of range is replaced by the key's default, not moved to the nearest limit: a TabStop
// of 17 gives 4, while 16 is still accepted. ShowLineNumbers 3 gives 2 because 2 is its default.
// The whole text must be a number, so "8x" gives 4 rather than 8, and a number too large for an
// int also gives 4.
TEST(AppSettings, RangeRulesReplaceOutOfRangeIntegers)
{
    struct Case
    {
        const char16_t *key;
        const char16_t *stored;
        int expected;
    };
    const Case cases[] = {
        {u"TabStop", u"0", 4},         {u"TabStop", u"17", 4},
        {u"TabStop", u"16", 16},       {u"FontSize", u"0", 9},
        {u"FontSize", u"201", 9},      {u"PrinterFontSize", u"200", 200},
        {u"OptionsTab", u"11", 0},     {u"OptionsTab", u"10", 10},
        {u"ShowLineNumbers", u"3", 2}, {u"ShowLineNumbers", u"0", 0},
        {u"IgnoreBlanks", u"5", 0},    {u"IgnoreBlanks", u"2", 2},
        {u"TabStop", u"8x", 4},        {u"TabStop", u"99999999999", 4},
        {u"TabStop", u"", 4},          {u"IgnoreBlanks", u"-1", 0},
    };
    for (const Case &c : cases) {
        // A new store for each case leaves just one key staged, so no earlier case can affect the
        // result.
        MemoryRegistry store;
        Stage(store, c.key, c.stored);
        AppSettings settings;
        settings.Load(store);
        const String key(c.key);
        // Picks the getter that belongs to the key. The last branch takes every key not named
        // before it, so a new key in the table needs a branch of its own here.
        const int actual = key == String(u"TabStop")           ? settings.TabStop()
                           : key == String(u"FontSize")        ? settings.FontSize()
                           : key == String(u"PrinterFontSize") ? settings.PrinterFontSize()
                           : key == String(u"OptionsTab")      ? settings.OptionsTab()
                           : key == String(u"ShowLineNumbers") ? settings.ShowLineNumbers()
                                                               : settings.IgnoreBlanks();
        EXPECT_EQ(actual, c.expected) << key << " stored as '" << String(c.stored) << "'";
    }
}

// Only the word "true", in any letter case, reads as true. Other words do not fall back to the
// default: "1", "yes" and " true" with its leading space read as false even when the default is
// true. A missing key gives the default.
TEST(AppSettings, BooleanReadRule)
{
    struct Case
    {
        const char16_t *stored; // nullptr: missing
        bool defaultValue;
        bool expected;
    };
    const Case cases[] = {
        {u"true", false, true},  {u"TRUE", false, true},  {u"True", false, true},
        {u"1", true, false},     {u"yes", true, false},   {u" true", true, false},
        {u"false", true, false}, {u"", true, true},       {u"", false, false},
        {nullptr, true, true},   {nullptr, false, false}, {u"garbage", true, false},
    };
    for (const Case &c : cases) {
        MemoryRegistry store;
        // A null case stages nothing, which is how the missing key is produced.
        if (c.stored)
            Stage(store, u"Key", c.stored);
        EXPECT_EQ(lmx::ReadProfileBool(store, SettingsSection, u"Key", c.defaultValue), c.expected)
            << "stored '" << String(c.stored ? c.stored : u"<missing>") << "' default "
            << c.defaultValue;
    }
}

// Some settings are valid alone but not together, and Load settles them after reading. The three
// blocks cover pairs that exclude each other, a filter without a pattern, and a single filter that
// is kept.
TEST(AppSettings, CrossRulesAtLoad)
{
    {
        // Both filters have a pattern here, so a missing pattern cannot be why they are turned
        // off: with both on, neither is kept. CompareQuick and CompareFull are treated the same
        // way.
        MemoryRegistry store;
        Stage(store, u"IncludeFilterHistory.count", u"1");
        Stage(store, u"IncludeFilterHistory.0", u"*.c");
        Stage(store, u"ExcludeFilterHistory.count", u"1");
        Stage(store, u"ExcludeFilterHistory.0", u"*.o");
        Stage(store, u"HaveIncludeFilter", u"true");
        Stage(store, u"HaveExcludeFilter", u"true");
        Stage(store, u"CompareQuick", u"true");
        Stage(store, u"CompareFull", u"true");
        AppSettings settings;
        // Set in memory before Load with no key staged for it, so the false checked below shows
        // that Load does not leave the earlier value standing.
        settings.SetCloseWhenIdentical(true);
        settings.Load(store);
        EXPECT_FALSE(settings.HaveIncludeFilter());
        EXPECT_FALSE(settings.HaveExcludeFilter());
        EXPECT_FALSE(settings.CompareQuick());
        EXPECT_FALSE(settings.CompareFull());
        EXPECT_FALSE(settings.CloseWhenIdentical());
    }
    {
        // The include filter is switched on without any history entry to supply its pattern, so it
        // is turned off. CompareFull without CompareQuick has no conflict and stays.
        MemoryRegistry store;
        Stage(store, u"HaveIncludeFilter", u"true");
        Stage(store, u"CompareFull", u"true");
        AppSettings settings;
        settings.Load(store);
        EXPECT_FALSE(settings.HaveIncludeFilter()) << "no include filter to be in force";
        EXPECT_TRUE(settings.CompareFull());
    }
    {
        // The counterpart of the first block: one filter alone, with a pattern, survives the load.
        MemoryRegistry store;
        Stage(store, u"ExcludeFilterHistory.count", u"1");
        Stage(store, u"ExcludeFilterHistory.0", u"*.o");
        Stage(store, u"HaveExcludeFilter", u"true");
        AppSettings settings;
        settings.Load(store);
        EXPECT_TRUE(settings.HaveExcludeFilter());
    }
}

TEST(AppSettings, SaveWritesEveryKeyInOrderAndRoundTrips)
{
    MemoryRegistry store;
    AppSettings settings;
    settings.Load(store);
    settings.SetIgnoreBlanks(2);
    settings.SetTabStop(8);
    settings.SetFontFace(u"DejaVu Sans Mono");
    settings.SetShowMergePane(true);
    settings.SetViewTabs(false);
    settings.SetFindText(u"needle");
    settings.SetExportResults(u"out.html");
    settings.LeftFileHistory().Add(u"/a");
    settings.LeftFileHistory().Add(u"/b");
    ASSERT_TRUE(settings.Save(store));

    // The names are checked in the order the store returns them: a history writes its count first,
    // then its entries from 0, and ExportResults comes last. The size is asserted first because
    // the indexing below would otherwise run past the end.
    const std::vector<String> names = store.Names(SettingsSection);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], String(u"LeftFileHistory.count"));
    EXPECT_EQ(names[1], String(u"LeftFileHistory.0"));
    EXPECT_EQ(names[2], String(u"LeftFileHistory.1"));
    EXPECT_EQ(names.back(), String(u"ExportResults"));
    EXPECT_EQ(Stored(store, u"ShowMergePane"), String(u"true"));
    EXPECT_EQ(Stored(store, u"ViewTabs"), String(u"false"));
    // This key was not changed above, so its presence shows that Save also writes settings still
    // at their default.
    EXPECT_EQ(Stored(store, u"IgnoreLineEnds"), String(u"true"));
    EXPECT_EQ(Stored(store, u"TabStop"), String(u"8"));

    // A second object is loaded, so the values below can only have come through the store and not
    // from memory.
    AppSettings again;
    again.Load(store);
    EXPECT_EQ(again.IgnoreBlanks(), 2);
    EXPECT_EQ(again.TabStop(), 8);
    EXPECT_EQ(again.FontFace(), String(u"DejaVu Sans Mono"));
    EXPECT_TRUE(again.ShowMergePane());
    EXPECT_FALSE(again.ViewTabs());
    EXPECT_EQ(again.FindText(), String(u"needle"));
    EXPECT_EQ(again.ExportResults(), String(u"out.html"));
    ASSERT_EQ(again.LeftFileHistory().Count(), 2);
    // "/b" was added after "/a", so the round trip must keep the order of use as well as the
    // number of entries.
    EXPECT_EQ(again.LeftFileHistory().Newest(), String(u"/b"));
}

// The default is true, so a save that wrote the default in place of the loaded value would change
// the staged "false".
TEST(AppSettings, IgnoreLineEndsIsWrittenBackAsLoaded)
{
    MemoryRegistry store;
    Stage(store, u"IgnoreLineEnds", u"false");
    AppSettings settings;
    settings.Load(store);
    settings.Save(store);
    EXPECT_EQ(Stored(store, u"IgnoreLineEnds"), String(u"false"));
}

// The store refuses writes, and Save must pass that on through its result instead of dropping it.
TEST(AppSettings, FailedSaveIsReported)
{
    MemoryRegistry store;
    store.SetReadOnly(true);
    AppSettings settings;
    EXPECT_FALSE(settings.Save(store));
}

// Addresses are compared, not contents: looking a history up by side must give the very object the
// named getter gives, so that an entry added through one is seen through the other. Side 0 is
// left, 1 is merge and 2 is right.
TEST(AppSettings, HistoriesBySideAndFonts)
{
    AppSettings settings;
    EXPECT_EQ(&settings.FileHistory(0), &settings.LeftFileHistory());
    EXPECT_EQ(&settings.FileHistory(1), &settings.MergeFileHistory());
    EXPECT_EQ(&settings.FolderHistory(2), &settings.RightFolderHistory());
    EXPECT_EQ(settings.RightFolderHistory().Name(), String(u"RightFolderHistory"));
    const auto &fonts = AppSettings::FixedPitchFonts();
    ASSERT_EQ(fonts.size(), 9u);
    EXPECT_EQ(fonts.front(), String(u"Andale Mono"));
    EXPECT_EQ(fonts[5], String(u"DejaVu Sans Mono"));
    EXPECT_EQ(fonts.back(), String(u"Monospace"));
}

TEST(AppSettings, HistoriesLoadUpToTheirMaximum)
{
    MemoryRegistry store;
    // Both counts exceed the limits of their histories, 50 against 40 and 25 against 20. The first
    // entries are kept and the rest ignored, so the last folder is entry 39, "/f39".
    Stage(store, u"RightFolderHistory.count", u"50");
    Stage(store, u"ExcludeFilterHistory.count", u"25");
    for (int i = 0; i < 50; ++i) {
        const String number(std::to_string(i));
        store.SetText(SettingsSection, String(u"RightFolderHistory.") + number, u"/f" + number);
        store.SetText(SettingsSection, String(u"ExcludeFilterHistory.") + number, u"*." + number);
    }
    AppSettings settings;
    settings.Load(store);
    ASSERT_EQ(settings.RightFolderHistory().Count(), 40);
    EXPECT_EQ(settings.RightFolderHistory().At(39), String(u"/f39"));
    EXPECT_EQ(settings.ExcludeFilterHistory().Count(), 20);
}

// A job works on a plain copy of the settings, with the stored number for blanks turned into a
// named rule: 2 becomes IgnoreAmount and 0 becomes Compare.
TEST(AppSettings, CopiesForJobsFollowTheSettings)
{
    AppSettings settings;
    settings.SetIgnoreBlanks(2);
    settings.SetIgnoreEmptyLines(true);
    settings.SetIgnoreCase(true);
    settings.SetWrapAround(false);
    const lmx::ComparisonSettings copy = lmx::ComparisonSettingsFrom(settings);
    EXPECT_EQ(copy.ignoreBlanks, lmx::BlankRule::IgnoreAmount);
    EXPECT_TRUE(copy.ignoreEmptyLines);
    EXPECT_TRUE(copy.ignoreCase);
    EXPECT_FALSE(copy.wrapAround);
    // Changing the source after the copy was made separates the two: the old copy keeps
    // IgnoreAmount, and only a newly made one shows Compare.
    settings.SetIgnoreBlanks(0);
    EXPECT_EQ(copy.ignoreBlanks, lmx::BlankRule::IgnoreAmount)
        << "a copy does not follow later changes";
    EXPECT_EQ(lmx::ComparisonSettingsFrom(settings).ignoreBlanks, lmx::BlankRule::Compare);
    EXPECT_TRUE(lmx::ComparisonSettingsFrom(settings).ignoreEmptyLines);
    EXPECT_TRUE(lmx::ComparisonSettingsFrom(settings).ignoreCase);
    // A fresh object that was never loaded already holds the default, unaffected by the false set
    // on the other object above.
    EXPECT_TRUE(lmx::ComparisonSettingsFrom(AppSettings()).wrapAround) << "the key's default";
}
