#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/FileIO.h"
#include "platform/Registry.h"

using namespace zazudi::platform;
using zazudi::test::TempFolder;

class Registry : public ::testing::Test {
protected:
    TempFolder folder_;
    std::filesystem::path file_ = folder_ / "registry";
    RegistryStore store_{file_};
};

TEST_F(Registry, KeysAndValueNamesIgnoreLetterCase) {
    store_.setValue("Software\\Tobris\\DB\\Config", "Filter/Noise", RegistryValue::string("notch50hz"));
    EXPECT_TRUE(store_.keyExists("SOFTWARE\\tobris\\db"));
    const auto value = store_.value("software\\TOBRIS\\db\\config", "filter/noise");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->data, std::string("notch50hz\0", 10));
    store_.setValue("Software\\Tobris\\DB\\Config", "FILTER/NOISE", RegistryValue::string("no"));
    EXPECT_EQ(store_.valueNames("Software\\Tobris\\DB\\Config"), std::vector<std::string>{"Filter/Noise"});
    EXPECT_EQ(store_.subKeyNames("Software\\Tobris"), std::vector<std::string>{"DB"});
    // A key added below known ones leaves their spelling as it was first written.
    store_.setValue("SOFTWARE\\TOBRIS\\DB\\Extra", "v", RegistryValue::dword(1));
    EXPECT_EQ(store_.subKeyNames("software"), std::vector<std::string>{"Tobris"});
    EXPECT_EQ(store_.subKeyNames("software\\tobris\\db"), (std::vector<std::string>{"Config", "Extra"}));
}

TEST_F(Registry, ValuesWithAwkwardNamesAndBytesSurviveAReload) {
    const std::string name = "colorGroup/[a=b] \\ \"q\"";
    const std::string data = std::string("line1\nline2\x01\x7F ñ €", 20) + '\0';
    store_.setValue("K", name, RegistryValue{RegistryValue::Type::String, data});
    store_.setValue("K", "n", RegistryValue::dword(-5));
    RegistryStore reopened(file_);  // another process reading the file
    EXPECT_EQ(reopened.value("k", name)->data, data);
    EXPECT_EQ(reopened.value("k", "N")->data, RegistryValue::dword(-5).data);
    EXPECT_EQ(reopened.value("k", "N")->type, RegistryValue::Type::DWord);
}

TEST_F(Registry, TwoProcessesNeverLoseEachOthersValues) {
    RegistryStore other(file_);
    store_.setValue("K", "a", RegistryValue::string("1"));
    other.setValue("K", "b", RegistryValue::string("2"));
    store_.setValue("K", "c", RegistryValue::string("3"));
    RegistryStore reader(file_);
    EXPECT_EQ(reader.valueNames("K"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(Registry, WriteOnlyKeyCannotBeReadThrough) {
    const RegistryKey created = RegistryKey::create(store_, "Software\\X");
    EXPECT_TRUE(created.set("v", RegistryValue::dword(7)));
    EXPECT_FALSE(created.query("v").has_value());
    const auto opened = RegistryKey::open(store_, "software\\x", RegistryAccess::Read);
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(opened->query("v").has_value());
    EXPECT_FALSE(opened->set("v", RegistryValue::dword(8)));
    EXPECT_FALSE(RegistryKey::open(store_, "Software\\Missing").has_value());
}

TEST_F(Registry, DeleteKeyRemovesTheSubtree) {
    store_.setValue("A\\B\\C", "v", RegistryValue::dword(1));
    store_.setValue("A\\BB", "v", RegistryValue::dword(1));
    EXPECT_TRUE(store_.deleteKey("a\\b"));
    EXPECT_FALSE(store_.keyExists("A\\B\\C"));
    EXPECT_TRUE(store_.keyExists("A\\BB"));
}

TEST_F(Registry, SubKeyNamesListOnlyTheKeysDirectlyBelow) {
    // "!" sorts before the separator and "]" after it, so these names lie on both sides of A's subtree.
    for (const char* key : {"R\\A\\X\\Y", "R\\A!", "R\\A]", "R\\B\\Z"}) {
        store_.setValue(key, "v", RegistryValue::dword(1));
    }
    EXPECT_EQ(store_.subKeyNames("R"), (std::vector<std::string>{"A", "A!", "A]", "B"}));
    EXPECT_EQ(store_.subKeyNames("R\\A"), std::vector<std::string>{"X"});
    EXPECT_TRUE(store_.subKeyNames("R\\A\\X\\Y").empty());
}

TEST_F(Registry, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    replaceFileAtomically(file_, "garbage\n");
    EXPECT_FALSE(store_.keyExists("K"));
    store_.setValue("K", "v", RegistryValue::dword(1));
    EXPECT_TRUE(std::filesystem::exists(file_.string() + ".bad"));
    EXPECT_TRUE(RegistryStore(file_).keyExists("K"));
}

TEST_F(Registry, DamagedFilesAreKeptAsideWithoutReplacingOneKeptBefore) {
    replaceFileAtomically(file_, "garbage 1\n");
    EXPECT_FALSE(store_.keyExists("K"));
    replaceFileAtomically(file_, "garbage 2\n");
    EXPECT_FALSE(RegistryStore(file_).keyExists("K"));
    EXPECT_EQ(readWholeFile(file_.string() + ".bad"), "garbage 1\n");
    EXPECT_EQ(readWholeFile(file_.string() + ".bad2"), "garbage 2\n");
}

// A walk appends each subkey name to its key's path: an empty name would walk the same key forever,
// and an ini file would list an empty section whose erasure removes every section.
TEST_F(Registry, EmptyKeyNamesCollapse) {
    replaceFileAtomically(file_, "QUENALT-REGISTRY 1\nK \"A\\\\\\\\B\"\nV S \"v\" \"1\"\n");
    EXPECT_EQ(store_.subKeyNames("A"), std::vector<std::string>{"B"});
    EXPECT_TRUE(store_.value("A\\B", "v").has_value());
    store_.setValue("C\\\\D\\", "w", RegistryValue::dword(2));
    EXPECT_EQ(store_.subKeyNames("C"), std::vector<std::string>{"D"});
    const RegistryIniFile ini(store_, "A");
    EXPECT_EQ(ini.sectionNames(), std::vector<std::string>{"B"});
}

TEST_F(Registry, IniFileAccessBySectionAndName) {
    const RegistryIniFile ini(store_, "Software\\Tobris\\Quenalt Zazudi 3\\DB");
    EXPECT_EQ(ini.readString("Config", "adquisition/ECGGain", "4.00"), "4.00");
    ini.writeString("Config", "adquisition/ECGGain", "8.00");
    ini.writeInteger("fMain", "Width", 1024);
    ini.writeString("fMain", "Height", "768");
    EXPECT_EQ(ini.readString("config", "ADQUISITION/ecggain", ""), "8.00");
    EXPECT_EQ(ini.readInteger("fMain", "Width", 0), 1024);
    EXPECT_EQ(ini.readInteger("fMain", "Height", 0), 768);
    EXPECT_EQ(ini.readInteger("fMain", "Missing", -1), -1);
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"Config", "fMain"}));
    ini.eraseSection("fMain");
    EXPECT_FALSE(ini.valueExists("fMain", "Width"));
}
