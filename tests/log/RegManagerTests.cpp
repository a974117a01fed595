/*
 * Checks what RegManager reads back from one key of the current user. Values are either planted
 * straight in the registry store, to fix their exact bytes, or written through a RegManager. The
 * default passed to each read differs from the stored value, so getting it back means the value
 * was refused or missing.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "log/RegManager.h"

using namespace zazudi;
using log::RegManager;
using log::RootKey;

class RegManagerTest : public ::testing::Test {
protected:
    test::IsolatedFolders folders_;
    const std::string key_ = "Software\\Tobris\\Quenalt Zazudi 3\\TrazaAplicacion";

    void storeRaw(const std::string& name, std::string data) {
        platform::RegistryStore::currentUser().setValue(
            key_, name, platform::RegistryValue{platform::RegistryValue::Type::String, std::move(data)});
    }
};

TEST_F(RegManagerTest, TextOfExactlyTheMaximumSizeWithoutTerminatorReadsWhole) {
    // The limit counts stored bytes: 1024 of 1024 read whole, 1025 give the default, and 1023 plus
    // a zero fit, with the zero stripped.
    storeRaw("exact", std::string(1024, 'a'));
    storeRaw("over", std::string(1025, 'a'));
    storeRaw("terminated", std::string(1023, 'b') + '\0');
    RegManager reg(RootKey::CurrentUser, key_);
    ASSERT_TRUE(reg.open());
    EXPECT_EQ(reg.readString("exact", 1024, "default"), std::string(1024, 'a'));
    EXPECT_EQ(reg.readString("over", 1024, "default"), "default");
    EXPECT_EQ(reg.readString("terminated", 1024, "default"), std::string(1023, 'b'));
    reg.close();
}

TEST_F(RegManagerTest, KeyFromCreateIsWriteOnly) {
    RegManager writer(RootKey::CurrentUser, key_);
    // Nothing has made the key yet, so open fails until create returns 0.
    EXPECT_FALSE(writer.open());
    EXPECT_EQ(writer.create(), 0);
    writer.writeString("PathArchivo", "/var/log");
    writer.writeInteger("DuracionArchivo", -3);
    EXPECT_EQ(writer.readString("PathArchivo", 1024, "default"), "default");
    EXPECT_EQ(writer.readInteger("DuracionArchivo", 10), 10);
    writer.close();

    RegManager reader(RootKey::CurrentUser, key_);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.readString("PathArchivo", 1024, "default"), "/var/log");
    EXPECT_EQ(reader.readInteger("DuracionArchivo", 10), -3);
    EXPECT_EQ(reader.readInteger("Missing", 42), 42);
    reader.close();
}

TEST_F(RegManagerTest, EmptyTextReadsBackEmpty) {
    RegManager reg(RootKey::CurrentUser, key_);
    reg.create();
    reg.writeString("empty", "");
    reg.close();
    // Opened again because a key from create cannot be read and would give the default.
    ASSERT_TRUE(reg.open());
    EXPECT_EQ(reg.readString("empty", 1024, "default"), "");
}

TEST_F(RegManagerTest, ShortIntegerDataFillsTheLowBytes) {
    // One byte is stored, fewer than an integer has; reading 5 shows that the missing high bytes
    // count as zero.
    platform::RegistryStore::currentUser().setValue(
        key_, "short", platform::RegistryValue{platform::RegistryValue::Type::Binary, std::string("\x05", 1)});
    RegManager reg(RootKey::CurrentUser, key_);
    ASSERT_TRUE(reg.open());
    EXPECT_EQ(reg.readInteger("short", 0), 5);
}
