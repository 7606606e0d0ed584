/*
 * Keeps two process-wide pointers, one to a settings store and one to a registry reader, and sends
 * the profile functions and key queries through them. The pointer is loaded anew for each call, so
 * an installation takes effect from the next call on. While a pointer is null, a shared do-nothing
 * object answers instead, and callers need no check of their own. The key methods turn a failed
 * query into a default result.
 */
#include "rare/Registry.h"

#include <atomic>

namespace rare {
namespace {

// Answers defaults and keeps nothing: what runs before start-up installs the
// real store (and what a test that installs nothing) sees.
class NullRegistry : public ProfileStore, public RegistryReader
{
public:
    int ReadInt(const String &, const String &, int defaultValue) override { return defaultValue; }
    String ReadString(const String &, const String &, const String &defaultValue) override
    {
        return defaultValue;
    }
    bool WriteInt(const String &, const String &, int) override { return false; }
    bool WriteString(const String &, const String &, const String &) override { return false; }
    bool Flush() override { return false; }
    bool QueryValue(RegistryRoot, const String &, const String &, RegistryValue &) const override
    {
        return false;
    }
};

// One object backs both interfaces; it has no fields to change, so threads can share it.
NullRegistry nullRegistry;
std::atomic<ProfileStore *> installedProfile{nullptr};
std::atomic<RegistryReader *> installedReader{nullptr};

} // namespace

// Null is accepted and puts the do-nothing object back in force.
void SetProfileStore(ProfileStore *store)
{
    installedProfile.store(store);
}

ProfileStore &Profile()
{
    // Read once into a local, so the null test and the dereference agree even when another thread
    // swaps the store in between.
    ProfileStore *store = installedProfile.load();
    return store ? *store : nullRegistry;
}

void SetRegistryReader(RegistryReader *reader)
{
    installedReader.store(reader);
}

const RegistryReader &Registry()
{
    const RegistryReader *reader = installedReader.load();
    return reader ? *reader : nullRegistry;
}

int ReadProfileInt(const String &section, const String &name, int defaultValue)
{
    return Profile().ReadInt(section, name, defaultValue);
}

String ReadProfileString(const String &section, const String &name, const String &defaultValue)
{
    return Profile().ReadString(section, name, defaultValue);
}

bool WriteProfileInt(const String &section, const String &name, int value)
{
    return Profile().WriteInt(section, name, value);
}

bool WriteProfileString(const String &section, const String &name, const String &value)
{
    return Profile().WriteString(section, name, value);
}

namespace {

bool IsStringType(int type)
{
    return type == RegString || type == RegExpandString;
}

} // namespace

int RegistryKey::ValueType(const String &name) const
{
    RegistryValue value;
    return Registry().QueryValue(root, path, name, value) ? value.type : RegNone;
}

int RegistryKey::ValueSize(const String &name) const
{
    RegistryValue value;
    if (!Registry().QueryValue(root, path, name, value))
        return -1;
    // The data is held without a terminator, so the string "abc" answers 4 and an empty one 1,
    // still distinct from the -1 of a missing value.
    const int terminator = IsStringType(value.type) ? 1 : 0;
    return static_cast<int>(value.data.size()) + terminator;
}

String RegistryKey::ReadString(const String &name, const String &defaultValue) const
{
    RegistryValue value;
    if (!Registry().QueryValue(root, path, name, value) || !IsStringType(value.type))
        return defaultValue;
    // A stored terminator (and anything after it) is not part of the text.
    const std::size_t end = value.data.find('\0');
    // Without a NUL, end is npos and substr keeps the whole text.
    return String(std::string_view(value.data).substr(0, end));
}

String InstallDirFromRegistry(const String &productKeyPath)
{
    // An empty machine-wide text counts as missing, so the user's value still gets its turn.
    for (const RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}) {
        String folder = RegistryKey(root, productKeyPath).ReadString(u"InstallDir", String());
        if (!folder.IsEmpty())
            return folder;
    }
    return String();
}

} // namespace rare
