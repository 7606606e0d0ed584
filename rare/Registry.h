// Registry access: the application's settings profile and read-only keys of
// other software.  On this platform both are backed by INI files (see
// src/platform/IniRegistry); the foundation only declares the interfaces, so
// the engine and its tests never see Qt.
#pragma once

#include "rare/String.h"

#include <string>

namespace rare {

// The settings profile of the application: named values in sections, read
// and written through four primitives.  Reads never fail: a missing or
// unreadable value yields the default.  A profile is used from the
// user-interface thread only.
class ProfileStore
{
public:
    virtual ~ProfileStore() = default;

    // The whole signed 32-bit decimal number stored under name; the default
    // when the section or value is missing or holds anything else.
    virtual int ReadInt(const String &section, const String &name, int defaultValue) = 0;
    // The text stored under name; the default when missing.
    virtual String ReadString(const String &section, const String &name,
                              const String &defaultValue) = 0;
    // Both writers create the section when needed.  A store may keep the
    // value in memory until Flush (the INI store does): a value that must
    // outlive a crash is followed by a Flush.  False when the store refused
    // the value (callers ignore it; Flush reports lasting failure).
    virtual bool WriteInt(const String &section, const String &name, int value) = 0;
    virtual bool WriteString(const String &section, const String &name, const String &value) = 0;
    // Makes earlier writes permanent.  A failed flush keeps the previously
    // stored state whole (never a half-written file) and answers false.
    virtual bool Flush() = 0;
};

// Roots of registry keys.  The classes root is empty on this platform.
enum class RegistryRoot { LocalMachine, CurrentUser, ClassesRoot };

// Value types as the registry names them; 0 means "no such value".
enum RegistryType : int {
    RegNone = 0,
    RegString = 1,
    RegExpandString = 2,
    RegBinary = 3,
    RegDword = 4,
};

struct RegistryValue
{
    int type = RegNone;
    // The value's bytes: the UTF-8 text for string types (no terminator),
    // four little-endian bytes for RegDword.
    std::string data;
};

// Read access to keys by root and path ("SOFTWARE\<company>\<product>", with
// backslashes).  Implementations never create a key while reading.  May be
// called from any thread.
class RegistryReader
{
public:
    virtual ~RegistryReader() = default;
    // False when the key cannot be opened or the value is missing.  An
    // empty name reads the key's default value.
    virtual bool QueryValue(RegistryRoot root, const String &path, const String &name,
                            RegistryValue &out) const = 0;
};

// The process-wide profile and reader, installed once by start-up (or by a
// test) and borrowed: they must outlive every use.  Until something is
// installed both answer defaults and store nothing.
void SetProfileStore(ProfileStore *store);
ProfileStore &Profile();
void SetRegistryReader(RegistryReader *reader);
const RegistryReader &Registry();

// The four profile primitives on the installed profile.
int ReadProfileInt(const String &section, const String &name, int defaultValue);
String ReadProfileString(const String &section, const String &name, const String &defaultValue);
bool WriteProfileInt(const String &section, const String &name, int value);
bool WriteProfileString(const String &section, const String &name, const String &value);

// A key named by root and path.  It holds no open handle: every operation
// asks the installed reader anew.  Every failure ends in the default value;
// nothing is reported.
class RegistryKey
{
public:
    RegistryKey(RegistryRoot root, String path)
        : root(root)
        , path(std::move(path))
    {}

    // The value's type, or RegNone when the key or the value is missing.
    int ValueType(const String &name) const;
    // The size of the value's data in bytes (string types count a
    // terminator, as the registry does), -1 when it cannot be queried.
    int ValueSize(const String &name) const;
    // The text of a string or expandable-string value, as stored (references
    // to environment variables are not expanded); the default otherwise.
    String ReadString(const String &name, const String &defaultValue) const;

    RegistryRoot root;
    String path;
};

// InstallDir of the product key (start-up names it): the machine-wide value
// first, then the user's; empty when neither holds a text.  This is what the
// file-system layer asks when it looks for the installation folder.
String InstallDirFromRegistry(const String &productKeyPath);

} // namespace rare
