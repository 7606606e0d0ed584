/*
 * Checks typed reads from registry keys, the profile functions and the choice of install folder
 * against a registry held in memory. The fixture installs one object as both the process-wide
 * reader and the profile store, so what a test puts into it is what the free functions and key
 * objects see. Installation is global state, undone after each test; the last test depends on
 * that, as it runs without the fixture and expects defaults.
 */
#include "rare/Registry.h"
#include "rare/MemoryRegistry.h"

#include <gtest/gtest.h>

using rare::MemoryRegistry;
using rare::RegistryKey;
using rare::RegistryRoot;
using rare::RegistryValue;
using rare::String;

namespace {

const String ProductKey = u"SOFTWARE\\Brenholt\\Lorrimax";

// Installs a memory registry as the process-wide reader and profile for one
// test.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rare::SetRegistryReader(&registry);
        rare::SetProfileStore(&registry);
    }
    // The process-wide pointers must be cleared before the fixture, and `registry` with it, is
    // destroyed; otherwise later tests would reach a dead object.
    void TearDown() override
    {
        rare::SetRegistryReader(nullptr);
        rare::SetProfileStore(nullptr);
    }
    MemoryRegistry registry;
};

} // namespace

TEST_F(RegistryTest, ReadStringByValueType)
{
    registry.SetValue(RegistryRoot::LocalMachine, ProductKey, u"InstallDir",
                      {rare::RegString, "/opt/lorrimax"});
    registry.SetValue(RegistryRoot::LocalMachine, ProductKey, u"Expand",
                      {rare::RegExpandString, "%HOME%/lmx"});
    // The length is given because the bytes hold zeros: built from the literal alone, the string
    // would stop after the first byte. The four bytes are the number 5, lowest byte first.
    registry.SetValue(RegistryRoot::LocalMachine, ProductKey, u"Number",
                      {rare::RegDword, std::string("\x05\0\0\0", 4)});
    registry.SetValue(RegistryRoot::LocalMachine, ProductKey, u"", {rare::RegString, "default"});
    const RegistryKey key(RegistryRoot::LocalMachine, ProductKey);

    EXPECT_EQ(key.ReadString(u"InstallDir", u"-"), String(u"/opt/lorrimax"));
    EXPECT_EQ(key.ReadString(u"Expand", u"-"), String(u"%HOME%/lmx")) << "never expanded";
    EXPECT_EQ(key.ReadString(u"Number", u"-"), String(u"-")) << "a double-word is no text";
    EXPECT_EQ(key.ReadString(u"", u"-"), String(u"default")) << "the key's default value";
    EXPECT_EQ(key.ReadString(u"Missing", u"-"), String(u"-"));
    EXPECT_EQ(key.ValueType(u"Number"), rare::RegDword);
    EXPECT_EQ(key.ValueType(u"Missing"), rare::RegNone);
    EXPECT_EQ(key.ValueSize(u"InstallDir"), 14) << "13 bytes and the terminator";
    EXPECT_EQ(key.ValueSize(u"Number"), 4);
    // -1 sets a missing value apart from one that is present but has no bytes.
    EXPECT_EQ(key.ValueSize(u"Missing"), -1);

    // The same path under another root is a different key, so nothing set above shows through.
    const RegistryKey otherRoot(RegistryRoot::CurrentUser, ProductKey);
    EXPECT_EQ(otherRoot.ReadString(u"InstallDir", u"-"), String(u"-"));
    const RegistryKey missing(RegistryRoot::LocalMachine, u"SOFTWARE\\Nobody");
    EXPECT_EQ(missing.ReadString(u"InstallDir", u"-"), String(u"-"));
    EXPECT_EQ(missing.ValueType(u"InstallDir"), rare::RegNone);
}

TEST_F(RegistryTest, ProfilePrimitivesGoToTheInstalledStore)
{
    EXPECT_EQ(rare::ReadProfileInt(u"Nowhere", u"Key", 17), 17) << "missing section";
    EXPECT_EQ(rare::ReadProfileString(u"Nowhere", u"Key", u"d"), String(u"d"));
    EXPECT_TRUE(rare::WriteProfileInt(u"Settings", u"Number", -5));
    EXPECT_TRUE(rare::WriteProfileString(u"Settings", u"Text", u"x y"));
    EXPECT_EQ(rare::ReadProfileInt(u"Settings", u"Number", 0), -5);
    EXPECT_EQ(rare::ReadProfileString(u"Settings", u"Text", u""), String(u"x y"));
    // A value of the wrong type gives the caller's default, just as a missing one does.
    EXPECT_EQ(rare::ReadProfileInt(u"Settings", u"Text", 3), 3) << "text is no number";
}

TEST_F(RegistryTest, InstallDirMachineWideFirstThenPerUser)
{
    EXPECT_EQ(rare::InstallDirFromRegistry(ProductKey), String());
    registry.SetValue(RegistryRoot::CurrentUser, ProductKey, u"InstallDir",
                      {rare::RegString, "/home/u/lmx"});
    EXPECT_EQ(rare::InstallDirFromRegistry(ProductKey), String(u"/home/u/lmx"));
    registry.SetValue(RegistryRoot::LocalMachine, ProductKey, u"InstallDir",
                      {rare::RegString, "/opt/lmx"});
    EXPECT_EQ(rare::InstallDirFromRegistry(ProductKey), String(u"/opt/lmx"));
    // Setting the same name again replaces the value. The machine-wide entry now exists but is
    // empty, so the search goes on to the per-user one.
    registry.SetValue(RegistryRoot::LocalMachine, ProductKey, u"InstallDir", {rare::RegString, ""});
    EXPECT_EQ(rare::InstallDirFromRegistry(ProductKey), String(u"/home/u/lmx"))
        << "an empty value is none";
}

// A plain TEST, not TEST_F, so neither a reader nor a store is installed: reads give the caller's
// default, while writes and the flush report failure.
TEST(Registry, WithNothingInstalledEverythingIsDefault)
{
    EXPECT_EQ(rare::ReadProfileInt(u"Settings", u"Key", 4), 4);
    EXPECT_FALSE(rare::WriteProfileString(u"Settings", u"Key", u"v"));
    EXPECT_EQ(rare::ReadProfileString(u"Settings", u"Key", u"d"), String(u"d"));
    EXPECT_FALSE(rare::Profile().Flush());
    EXPECT_EQ(RegistryKey(RegistryRoot::LocalMachine, ProductKey).ReadString(u"InstallDir", u"-"),
              String(u"-"));
}
