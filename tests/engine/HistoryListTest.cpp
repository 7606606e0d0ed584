#include "src/engine/settings/HistoryList.h"

#include "rare/MemoryRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using lmx::HistoryList;
using rare::MemoryRegistry;
using rare::String;

namespace {

const String Section = u"Settings";

std::vector<String> Texts(std::initializer_list<const char16_t *> texts)
{
    return std::vector<String>(texts.begin(), texts.end());
}

HistoryList Filled(std::initializer_list<const char16_t *> newestFirst, bool caseSensitive = false)
{
    HistoryList list;
    list.SetCaseSensitive(caseSensitive);
    list.SetMaximum(0);
    const std::vector<String> texts = Texts(newestFirst);
    for (auto it = texts.rbegin(); it != texts.rend(); ++it)
        list.Add(*it);
    return list;
}

struct CountingListener : lmx::HistoryListener
{
    void HistoryChanged(const HistoryList &) override { ++calls; }
    int calls = 0;
};

} // namespace

TEST(HistoryList, AddMovesToTheFront)
{
    HistoryList list = Filled({u"a", u"b", u"c"});
    CountingListener box;
    list.Bind(&box);
    list.Bind(&box);
    EXPECT_EQ(box.calls, 2) << "binding fills the box each time, but binds it once";

    list.Add(u"a");
    EXPECT_EQ(list.Entries(), Texts({u"a", u"b", u"c"}));
    EXPECT_EQ(box.calls, 2) << "adding the first entry again refills nothing";

    list.Add(u"c");
    EXPECT_EQ(list.Entries(), Texts({u"c", u"a", u"b"}));
    EXPECT_EQ(box.calls, 3);
    list.Unbind(&box);
    list.Add(u"d");
    EXPECT_EQ(box.calls, 3);
    EXPECT_EQ(list.Newest(), String(u"d"));
    EXPECT_EQ(HistoryList().Newest(), String());
}

TEST(HistoryList, CaseRule)
{
    HistoryList paths = Filled({u"C:\\A"});
    paths.Add(u"c:\\a");
    EXPECT_EQ(paths.Count(), 1) << "paths ignore case";
    EXPECT_EQ(paths.Newest(), String(u"C:\\A")) << "the stored spelling stays";

    HistoryList filters = Filled({u"*.C"}, true);
    filters.Add(u"*.c");
    EXPECT_EQ(filters.Entries(), Texts({u"*.c", u"*.C"}));
}

TEST(HistoryList, MaximumDropsTheOldest)
{
    HistoryList list = Filled({u"1", u"2", u"3", u"4", u"5"});
    CountingListener box;
    list.Bind(&box);
    list.SetMaximum(3);
    EXPECT_EQ(list.Entries(), Texts({u"1", u"2", u"3"}));
    EXPECT_EQ(box.calls, 2);
    list.Add(u"0");
    EXPECT_EQ(list.Entries(), Texts({u"0", u"1", u"2"}));
}

TEST(HistoryList, CompletionPicksTheShortestThenTheNewest)
{
    const HistoryList list = Filled({u"C:\\Projects\\a.txt", u"C:\\P", u"c:\\pq", u"C:\\Px"});
    EXPECT_EQ(list.FindCompletion(u"C:\\P"), 1);
    EXPECT_EQ(list.FindCompletion(u"C:\\Pr"), 0);
    EXPECT_EQ(list.FindCompletion(u"c:\\p"), 1) << "ignoring case";
    EXPECT_EQ(list.FindCompletion(u"C:\\Pq"), 2);
    EXPECT_EQ(list.FindCompletion(u"D:"), -1);
    EXPECT_EQ(list.FindCompletion(u"C:\\Projects\\a.txt and more"), -1);
}

TEST(HistoryList, LoadSkipsEmptyEntriesAndKeepsTheMaximum)
{
    MemoryRegistry store;
    store.SetText(Section, u"H.count", u"3");
    store.SetText(Section, u"H.0", u"first");
    store.SetText(Section, u"H.1", u"");
    store.SetText(Section, u"H.2", u"third");
    HistoryList list;
    list.SetName(u"H");
    list.Load(store, Section);
    EXPECT_EQ(list.Entries(), Texts({u"first", u"third"}));

    MemoryRegistry big;
    big.SetText(Section, u"H.count", u"50");
    for (int i = 0; i < 50; ++i)
        big.SetText(Section, String(u"H.") + String(std::to_string(i)), String(std::to_string(i)));
    list.SetMaximum(40);
    list.Load(big, Section);
    ASSERT_EQ(list.Count(), 40);
    EXPECT_EQ(list.At(0), String(u"0"));
    EXPECT_EQ(list.At(39), String(u"39"));

    MemoryRegistry garbage;
    garbage.SetText(Section, u"H.count", u"lots");
    garbage.SetText(Section, u"H.0", u"x");
    list.Load(garbage, Section);
    EXPECT_EQ(list.Count(), 0);
}

// A hand-edited count far beyond any saved one loads what is there without
// reading two billion missing entries first.
TEST(HistoryList, HugeStoredCountLoadsQuickly)
{
    struct CountingStore : MemoryRegistry
    {
        String ReadString(const String &section, const String &name,
                          const String &defaultValue) override
        {
            if (++reads > 100000)
                throw std::runtime_error("too many reads");
            return MemoryRegistry::ReadString(section, name, defaultValue);
        }
        int reads = 0;
    };
    for (const int maximum : {40, 0}) {
        CountingStore store;
        store.SetText(Section, u"H.count", u"2147483647");
        store.SetText(Section, u"H.0", u"first");
        store.SetText(Section, u"H.7", u"second");
        HistoryList list;
        list.SetName(u"H");
        list.SetMaximum(maximum);
        ASSERT_NO_THROW(list.Load(store, Section)) << "maximum " << maximum;
        EXPECT_EQ(list.Entries(), Texts({u"first", u"second"})) << "maximum " << maximum;
    }
}

TEST(HistoryList, SaveOfAShorterListLeavesStaleEntriesUnread)
{
    MemoryRegistry store;
    HistoryList list = Filled({u"a", u"b", u"c", u"d", u"e"});
    list.SetName(u"LeftFileHistory");
    list.Save(store, Section);
    EXPECT_EQ(store.ReadString(Section, u"LeftFileHistory.4", u""), String(u"e"));

    HistoryList shorter = Filled({u"x", u"y"});
    shorter.SetName(u"LeftFileHistory");
    shorter.Save(store, Section);
    EXPECT_EQ(store.ReadInt(Section, u"LeftFileHistory.count", -1), 2);
    EXPECT_EQ(store.ReadString(Section, u"LeftFileHistory.1", u""), String(u"y"));
    EXPECT_EQ(store.ReadString(Section, u"LeftFileHistory.4", u""), String(u"e"));

    HistoryList loaded;
    loaded.SetName(u"LeftFileHistory");
    loaded.Load(store, Section);
    EXPECT_EQ(loaded.Entries(), Texts({u"x", u"y"}));
}
