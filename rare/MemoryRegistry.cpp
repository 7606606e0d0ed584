/*
 * Holds profile settings and registry values in two separate maps in memory. Profile integers are
 * stored as decimal text along the same path as strings, so a read parses whatever text was last
 * written or staged. Each section pairs its value map with a list of names, and SetText and Remove
 * change both together to keep them in step.
 */
#include "rare/MemoryRegistry.h"

#include "rare/Locale.h"

namespace rare {

const String *MemoryRegistry::Find(const String &section, const String &name) const
{
    // A lookup with find, unlike operator[], creates no empty section. The returned pointer leads
    // into the map and dies with its entry.
    const auto s = profile_.find(section);
    if (s == profile_.end())
        return nullptr;
    const auto v = s->second.values.find(name);
    return v == s->second.values.end() ? nullptr : &v->second;
}

int MemoryRegistry::ReadInt(const String &section, const String &name, int defaultValue)
{
    const String *text = Find(section, name);
    int value = 0;
    // "12" gives 12; "12x", an empty text or "99999999999" gives defaultValue, as a missing name
    // does.
    return text && ParseInt(*text, value) ? value : defaultValue;
}

String MemoryRegistry::ReadString(const String &section, const String &name,
                                  const String &defaultValue)
{
    const String *text = Find(section, name);
    return text ? *text : defaultValue;
}

bool MemoryRegistry::WriteInt(const String &section, const String &name, int value)
{
    return WriteString(section, name, String(std::to_string(value)));
}

bool MemoryRegistry::WriteString(const String &section, const String &name, const String &value)
{
    // SetText has no such check, so values can still be staged while writes fail.
    if (readOnly_)
        return false;
    SetText(section, name, value);
    return true;
}

bool MemoryRegistry::Flush()
{
    ++flushCount_;
    return !readOnly_;
}

bool MemoryRegistry::QueryValue(RegistryRoot root, const String &path, const String &name,
                                RegistryValue &out) const
{
    const auto v = keys_.find({static_cast<int>(root), path, name});
    if (v == keys_.end())
        return false;
    out = v->second;
    return true;
}

void MemoryRegistry::SetText(const String &section, const String &name, const String &text)
{
    Section &s = profile_[section];
    // Must precede the assignment, which would insert the name and hide that it is new.
    if (s.values.find(name) == s.values.end())
        s.order.push_back(name);
    s.values[name] = text;
}

bool MemoryRegistry::HasValue(const String &section, const String &name) const
{
    return Find(section, name) != nullptr;
}

void MemoryRegistry::Remove(const String &section, const String &name)
{
    const auto s = profile_.find(section);
    if (s == profile_.end())
        return;
    s->second.values.erase(name);
    std::erase(s->second.order, name);
}

std::vector<String> MemoryRegistry::Names(const String &section) const
{
    const auto s = profile_.find(section);
    return s == profile_.end() ? std::vector<String>{} : s->second.order;
}

void MemoryRegistry::SetValue(RegistryRoot root, const String &path, const String &name,
                              RegistryValue value)
{
    keys_[{static_cast<int>(root), path, name}] = std::move(value);
}

} // namespace rare
