/*
 * Checks that rich text settings come back from an INI-style registry store as they were written,
 * and which stored fonts and typed sizes count as usable. The fixture tests and the font cases
 * each work on a store in their own temporary folder: they write first, through
 * writeRichEditSettings or the INI layer, then read through readRichEditSettings. The size cases
 * call wholeFontSize alone and touch no store.
 */
#include "views/RichEditSettings.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/WindowPreferences.h"

namespace zazudi::views {
namespace {

constexpr const char* kSection = "FormConclusionEdit";

class RichEditSettingsTest : public testing::Test {
protected:
    test::TempFolder folder_;
    // Members are built in this order: the store needs the folder's path and the INI view needs
    // the store, so moving one up would use a member not yet built.
    platform::RegistryStore store_{folder_ / "registry"};
    platform::RegistryIniFile ini_{store_, platform::WindowPreferences::kApplicationKey};
};

TEST_F(RichEditSettingsTest, WrittenSettingsReadBack) {
    const RichEditSettings written{"Liberation Sans", 14, true, false, true, platform::RtfAlignment::Center,
                                   platform::Rgb{10, 20, 30}};
    writeRichEditSettings(ini_, kSection, written);
    EXPECT_EQ(readRichEditSettings(ini_, kSection, 11), written);
    EXPECT_EQ(ini_.readString(kSection, "Font", ""), "Liberation Sans");
    EXPECT_EQ(ini_.readString(kSection, "Alignment", ""), "taCenter");
    // Shifts bind tighter than |, so the expected value is 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(ini_.readInteger(kSection, "Color", -1), 10 | 20 << 8 | 30 << 16);  // red in the low byte
}

TEST_F(RichEditSettingsTest, ASizeThatIsNoWholeNumberLeavesTheStoredSizeAndWritesTheRest) {
    RichEditSettings settings;
    settings.fontFamily = "Liberation Serif";
    settings.size = 12;
    writeRichEditSettings(ini_, kSection, settings);
    // No size comes out of "abc", so the second write carries bold but no size, and the 12 of the
    // first write must survive it. As 12 differs from the 11 passed to the read, the check cannot
    // pass on that argument alone.
    settings.size = wholeFontSize("abc");
    settings.bold = true;
    writeRichEditSettings(ini_, kSection, settings);
    const std::optional<RichEditSettings> read = readRichEditSettings(ini_, kSection, 11);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size, 12);
    EXPECT_TRUE(read->bold);
}

struct StoredFont {
    const char* name;
    std::optional<std::string> font;  // nothing: no value
    bool applied;
};

class RichEditSettingsFont : public testing::TestWithParam<StoredFont> {};

TEST_P(RichEditSettingsFont, OnlyAFamilyNameIsApplied) {
    test::TempFolder folder;
    platform::RegistryStore store(folder / "registry");
    platform::RegistryIniFile ini(store, platform::WindowPreferences::kApplicationKey);
    // The "Missing" case writes nothing, which keeps an absent value apart from an empty one.
    if (GetParam().font) ini.writeString(kSection, "Font", *GetParam().font);
    EXPECT_EQ(readRichEditSettings(ini, kSection, 11).has_value(), GetParam().applied);
}

INSTANTIATE_TEST_SUITE_P(Cases, RichEditSettingsFont,
                         testing::Values(StoredFont{"Missing", std::nullopt, false}, StoredFont{"Empty", "", false},
                                         StoredFont{"OldFontListIndex", "3", false},
                                         StoredFont{"FamilyName", "Liberation Mono", true}),
                         [](const testing::TestParamInfo<StoredFont>& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* name;
    const char* text;
    std::optional<int> size;
};

class WholeFontSize : public testing::TestWithParam<SizeCase> {};

TEST_P(WholeFontSize, AcceptsWholeSizesOnly) {
    EXPECT_EQ(wholeFontSize(GetParam().text), GetParam().size);
}

// Both sides of the upper limit are tried: 1638 passes, 1639 does not. Zero is refused although it
// is whole.
INSTANTIATE_TEST_SUITE_P(Cases, WholeFontSize,
                         testing::Values(SizeCase{"Whole", "12", 12}, SizeCase{"Blanks", " 9 ", 9},
                                         SizeCase{"Letters", "abc", std::nullopt}, SizeCase{"Empty", "", std::nullopt},
                                         SizeCase{"Fraction", "10.5", std::nullopt},
                                         SizeCase{"DecimalComma", "10,5", std::nullopt},
                                         SizeCase{"Zero", "0", std::nullopt}, SizeCase{"Negative", "-4", std::nullopt},
                                         SizeCase{"Largest", "1638", 1638}, SizeCase{"TooLarge", "1639", std::nullopt}),
                         [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::views
