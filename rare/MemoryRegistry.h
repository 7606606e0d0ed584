// An in-memory profile and registry for tests and for runs without a
// settings file.  The profile keeps every value as text, exactly as the INI
// store does, so hand-edited and garbage values can be staged with SetText.
#pragma once

#include "rare/Registry.h"

#include <map>
#include <tuple>
#include <vector>

namespace rare {

class MemoryRegistry : public ProfileStore, public RegistryReader
{
public:
    int ReadInt(const String &section, const String &name, int defaultValue) override;
    String ReadString(const String &section, const String &name,
                      const String &defaultValue) override;
    bool WriteInt(const String &section, const String &name, int value) override;
    bool WriteString(const String &section, const String &name, const String &value) override;
    bool Flush() override;

    bool QueryValue(RegistryRoot root, const String &path, const String &name,
                    RegistryValue &out) const override;

    // Staging and inspection for tests.
    void SetText(const String &section, const String &name, const String &text);
    bool HasValue(const String &section, const String &name) const;
    void Remove(const String &section, const String &name);
    // Names of a section in the order they were first written.
    std::vector<String> Names(const String &section) const;
    void SetValue(RegistryRoot root, const String &path, const String &name, RegistryValue value);
    // Makes every later write fail (a full disc, a read-only folder).
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    int FlushCount() const { return flushCount_; }

private:
    const String *Find(const String &section, const String &name) const;

    struct Section
    {
        std::map<String, String> values;
        std::vector<String> order;
    };
    std::map<String, Section> profile_;
    std::map<std::tuple<int, String, String>, RegistryValue> keys_;
    bool readOnly_ = false;
    int flushCount_ = 0;
};

} // namespace rare
