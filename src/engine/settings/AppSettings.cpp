/*
 * Names, loads and saves the preferences by expanding the LMX_APP_SETTINGS table with a different
 * set of row macros each time, so a key added to the table is handled here without further code.
 * Load also repairs combinations of values that exclude each other. Jobs are given a separate copy
 * made by ComparisonSettingsFrom, while the user interface works on the single object from
 * LiveSettings.
 */
#include "src/engine/settings/AppSettings.h"

#include "src/engine/job/ComparisonSettings.h"

#include <algorithm>

namespace lmx {

using rare::String;

bool ReadProfileBool(rare::ProfileStore &store, const String &section, const String &name,
                     bool defaultValue)
{
    const String text = store.ReadString(section, name, String());
    if (text.IsEmpty())
        return defaultValue;
    // MakeUpper changes the string in place, hence the copy. Texts such as "1" or "yes" read as
    // false, even where the default is true.
    String upper = text;
    upper.MakeUpper();
    return upper == String(u"TRUE");
}

void WriteProfileBool(rare::ProfileStore &store, const String &section, const String &name,
                      bool value)
{
    store.WriteString(section, name, value ? String(u"true") : String(u"false"));
}

AppSettings::AppSettings()
{
// Only histories need work here, as the other kinds get their defaults from the field
// initializers. The row's name becomes the stored key: LeftFileHistory gives u"LeftFileHistory".
#define LMX_INIT_HISTORY(name, maximum, caseSensitive)                                             \
    name##_.SetName(u## #name);                                                                    \
    name##_.SetCaseSensitive(caseSensitive);
// Variadic because the rows it swallows have two or four arguments.
#define LMX_IGNORE(...)
    LMX_APP_SETTINGS(LMX_INIT_HISTORY, LMX_IGNORE, LMX_IGNORE, LMX_IGNORE)
#undef LMX_INIT_HISTORY
}

void AppSettings::Load(rare::ProfileStore &store)
{
    const String &section = SettingsSection;
// The table's maximum replaces the constructor-time one before the entries are read.
#define LMX_LOAD_HISTORY(name, maximum, caseSensitive)                                             \
    name##_.SetMaximum(maximum);                                                                   \
    name##_.Load(store, section);
// A value out of range is replaced by the default, not moved to the nearest limit: a stored
// TabStop of 40 loads as 4, not 16.
#define LMX_LOAD_INT(name, def, lowest, highest)                                                   \
    name##_ = store.ReadInt(section, u## #name, def);                                              \
    if (name##_ < (lowest) || name##_ > (highest))                                                 \
        name##_ = def;
#define LMX_LOAD_BOOL(name, def) name##_ = ReadProfileBool(store, section, u## #name, def);
#define LMX_LOAD_STRING(name, def) name##_ = store.ReadString(section, u## #name, String(def));
    // The whole table is read first, because the rules below weigh several keys and the filter
    // histories against each other.
    LMX_APP_SETTINGS(LMX_LOAD_HISTORY, LMX_LOAD_INT, LMX_LOAD_BOOL, LMX_LOAD_STRING)
#undef LMX_LOAD_HISTORY
#undef LMX_LOAD_INT
#undef LMX_LOAD_BOOL
#undef LMX_LOAD_STRING

    // A filter is either included or excluded, never both, and only a filter
    // that exists can be in force.
    if (HaveIncludeFilter_ && HaveExcludeFilter_)
        HaveIncludeFilter_ = HaveExcludeFilter_ = false;
    // Comes after the test for both flags, and the order shows: with both on and only the include
    // history empty, both end up off, whereas the reverse order would keep the exclude filter.
    if (IncludeFilterHistory_.Count() == 0)
        HaveIncludeFilter_ = false;
    if (ExcludeFilterHistory_.Count() == 0)
        HaveExcludeFilter_ = false;
    // Quick and full content comparison exclude each other.
    if (CompareQuick_ && CompareFull_)
        CompareQuick_ = CompareFull_ = false;
    // A command line that wants this flag must therefore set it after Load.
    closeWhenIdentical_ = false;
}

bool AppSettings::Save(rare::ProfileStore &store) const
{
    const String &section = SettingsSection;
#define LMX_SAVE_HISTORY(name, maximum, caseSensitive) name##_.Save(store, section);
// Written as it stands, since neither the setter nor Save checks the range; a TabStop set to 20 is
// stored as 20 and loads as 4 next time.
#define LMX_SAVE_INT(name, def, lowest, highest) store.WriteInt(section, u## #name, name##_);
#define LMX_SAVE_BOOL(name, def) WriteProfileBool(store, section, u## #name, name##_);
#define LMX_SAVE_STRING(name, def) store.WriteString(section, u## #name, name##_);
    LMX_APP_SETTINGS(LMX_SAVE_HISTORY, LMX_SAVE_INT, LMX_SAVE_BOOL, LMX_SAVE_STRING)
#undef LMX_SAVE_HISTORY
#undef LMX_SAVE_INT
#undef LMX_SAVE_BOOL
#undef LMX_SAVE_STRING
#undef LMX_IGNORE
    return store.Flush();
}

HistoryList &AppSettings::FileHistory(int side)
{
    // The order of the array is the side numbering. A side outside it goes to the nearest end: -1
    // gives the left history, 7 the right one.
    HistoryList *const histories[] = {&LeftFileHistory_, &MergeFileHistory_, &RightFileHistory_};
    return *histories[std::clamp(side, 0, 2)];
}

HistoryList &AppSettings::FolderHistory(int side)
{
    HistoryList *const histories[] = {&LeftFolderHistory_, &MergeFolderHistory_,
                                      &RightFolderHistory_};
    return *histories[std::clamp(side, 0, 2)];
}

const std::vector<String> &AppSettings::FixedPitchFonts()
{
    // The classic faces first, then the usual ones of Linux desktops.
    static const std::vector<String> fonts = {
        u"Andale Mono",      u"Lucida Console",  u"Courier New",    u"Courier",  u"Fixedsys",
        u"DejaVu Sans Mono", u"Liberation Mono", u"Noto Sans Mono", u"Monospace"};
    return fonts;
}

ComparisonSettings ComparisonSettingsFrom(const AppSettings &settings)
{
    ComparisonSettings copy;
    // The load's range rule keeps the stored value to 0, 1 or 2.
    copy.ignoreBlanks = static_cast<BlankRule>(settings.IgnoreBlanks());
    copy.ignoreEmptyLines = settings.IgnoreEmptyLines();
    copy.ignoreCase = settings.IgnoreCase();
    copy.wrapAround = settings.WrapAround();
    return copy;
}

AppSettings &LiveSettings()
{
    // Constructed on the first call, holding the defaults until Load is called on it. The language
    // guarantees a single construction even if threads race to it, but later reads and writes are
    // not synchronized.
    static AppSettings settings;
    return settings;
}

} // namespace lmx
