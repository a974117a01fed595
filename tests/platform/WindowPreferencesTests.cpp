/*
 * Checks how WindowPreferences keeps a window's flags, numbers and placement in a RegistryStore.
 * The reading tests plant raw values in a store inside a temporary folder and read them back
 * through the preferences; the writing tests go the other way and inspect the stored value. Both
 * sides must agree on the section path, which ends with the name given to WindowPreferences. A
 * flag or number that is missing or unusable gives the caller's fallback, while a placement with a
 * bad position or size gives nothing at all.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TestSupport.h"
#include "platform/Registry.h"
#include "platform/WindowPreferences.h"

using namespace zazudi::platform;
using zazudi::test::TempFolder;

namespace {

// The last part is the name passed to WindowPreferences; the values planted here are found only if
// the class builds the same path.
constexpr const char* kMainForm = "Software\\Tobris\\Quenalt Zazudi 3\\MainForm";

struct StoredFlag {
    const char* name;
    std::optional<RegistryValue> stored;  // nothing: the value is missing
    // Where the stored value should count, the fallback is its opposite, so a reader that ignored
    // the value would fail the row.
    bool fallback;
    bool expected;
};

class WindowPreferencesFlags : public ::testing::TestWithParam<StoredFlag> {};

TEST_P(WindowPreferencesFlags, ReadAsTheIniStoreReadsThem) {
    const StoredFlag& row = GetParam();
    TempFolder folder;
    RegistryStore store(folder / "registry");
    // An empty optional leaves the value out altogether, which is a different case from storing an
    // empty text.
    if (row.stored) store.setValue(kMainForm, "ShowToolbar", *row.stored);
    EXPECT_EQ(WindowPreferences(store, "MainForm").readFlag("ShowToolbar", row.fallback), row.expected);
}

// Any whole number but 0 is true, with blanks around it allowed. The fallback rows are chosen to
// expose half-parsing: "0abc" falls back to true, so taking the leading 0 would give false, and
// the binary byte 1 falls back to false, so reading it as a number would give true.
INSTANTIATE_TEST_SUITE_P(
    Rows, WindowPreferencesFlags,
    ::testing::Values(StoredFlag{"missing_gives_default_true", std::nullopt, true, true},
                      StoredFlag{"missing_gives_default_false", std::nullopt, false, false},
                      StoredFlag{"text_zero", RegistryValue::string("0"), true, false},
                      StoredFlag{"text_one", RegistryValue::string("1"), false, true},
                      StoredFlag{"text_other_number_is_true", RegistryValue::string("-7"), false, true},
                      StoredFlag{"text_blanks_around", RegistryValue::string(" 0 "), true, false},
                      StoredFlag{"text_not_a_number_gives_default", RegistryValue::string("yes"), false, false},
                      StoredFlag{"text_number_then_words_gives_default", RegistryValue::string("0abc"), true, true},
                      StoredFlag{"empty_text_gives_default", RegistryValue::string(""), true, true},
                      StoredFlag{"dword_zero", RegistryValue::dword(0), true, false},
                      StoredFlag{"dword_non_zero", RegistryValue::dword(2), false, true},
                      StoredFlag{"binary_gives_default", RegistryValue{RegistryValue::Type::Binary, "\x01"}, false,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPreferences, FlagsAreWrittenAsTheTextsOneAndZeroUnderTheFormsSection) {
    TempFolder folder;
    RegistryStore store(folder / "registry");
    const WindowPreferences preferences(store, "MainForm");
    preferences.writeFlag("ShowToolbar", true);
    preferences.writeFlag("AutoUpdateResults", false);
    // The path is in lower case on purpose: keys are found whatever their case. The data is
    // compared with that of a freshly made string value, so the test does not depend on how texts
    // are held.
    EXPECT_EQ(store.value("software\\tobris\\quenalt zazudi 3\\mainform", "ShowToolbar")->data,
              RegistryValue::string("1").data);
    EXPECT_EQ(store.value(kMainForm, "AutoUpdateResults")->data, RegistryValue::string("0").data);
    EXPECT_EQ(store.value(kMainForm, "AutoUpdateResults")->type, RegistryValue::Type::String);
    // Another window's section is apart.
    EXPECT_TRUE(WindowPreferences(store, "MDIChild").readFlag("ShowToolbar", true));
    // Asking with both fallbacks proves the value is absent, since a stored one would answer the
    // same both times.
    EXPECT_FALSE(WindowPreferences(store, "MDIChild").readFlag("ShowToolbar", false));
}

// The same name is overwritten three times, going from text to dword and back, so each read must
// follow the type now stored and not the one first written.
TEST(WindowPreferences, NumbersReadTextOrDwordAndFallBackOtherwise) {
    TempFolder folder;
    RegistryStore store(folder / "registry");
    const WindowPreferences preferences(store, "Form");
    preferences.writeNumber("Splitter", -120);
    EXPECT_EQ(store.value("Software\\Tobris\\Quenalt Zazudi 3\\Form", "Splitter")->data,
              RegistryValue::string("-120").data);
    EXPECT_EQ(preferences.readNumber("Splitter", 5), -120);
    store.setValue("Software\\Tobris\\Quenalt Zazudi 3\\Form", "Splitter", RegistryValue::dword(77));
    EXPECT_EQ(preferences.readNumber("Splitter", 5), 77);
    // The largest 32-bit signed number is 2147483647; this one must give the fallback and not a
    // wrapped or clipped result.
    store.setValue("Software\\Tobris\\Quenalt Zazudi 3\\Form", "Splitter", RegistryValue::string("99999999999"));
    EXPECT_EQ(preferences.readNumber("Splitter", 5), 5);  // beyond 32 bits
    EXPECT_EQ(preferences.readNumber("Missing", 5), 5);
}

struct StoredPlacement {
    const char* name;
    const char* left;
    const char* top;
    const char* width;
    const char* height;
    // Unlike the four numbers above, this one may be absent without spoiling the placement.
    const char* state;  // nullptr: missing
    std::optional<WindowPreferences::Placement> expected;
};

class WindowPreferencesPlacement : public ::testing::TestWithParam<StoredPlacement> {};

// Plants whichever of the five texts the row has and compares the whole optional, so a refusal and
// a wrong field both show up.
TEST_P(WindowPreferencesPlacement, ComesBackOnlyWhenWhole) {
    const StoredPlacement& row = GetParam();
    TempFolder folder;
    RegistryStore store(folder / "registry");
    const std::string key = "Software\\Tobris\\Quenalt Zazudi 3\\Form";
    const std::pair<const char*, const char*> values[] = {
        {"Left", row.left}, {"Top", row.top}, {"Width", row.width}, {"Height", row.height}, {"WindowState", row.state}};
    for (const auto& [name, text] : values)
        if (text) store.setValue(key, name, RegistryValue::string(text));
    EXPECT_EQ(WindowPreferences(store, "Form").readPlacement(), row.expected);
}

using State = WindowPreferences::WindowState;
using Placement = WindowPreferences::Placement;

// The state texts map as 0 to normal, 2 to maximized and everything else, 1 included, to normal,
// so a window never comes back minimized. Left and top may be negative, as in the maximized row at
// -4; width and height must be above zero.
INSTANTIATE_TEST_SUITE_P(
    Rows, WindowPreferencesPlacement,
    ::testing::Values(
        StoredPlacement{"normal", "10", "20", "800", "600", "0", Placement{10, 20, 800, 600, State::Normal}},
        StoredPlacement{"maximized", "-4", "-4", "1288", "1000", "2", Placement{-4, -4, 1288, 1000, State::Maximized}},
        StoredPlacement{"minimized_comes_back_normal", "0", "0", "640", "480", "1",
                        Placement{0, 0, 640, 480, State::Normal}},
        StoredPlacement{"unknown_state_is_normal", "0", "0", "640", "480", "9", Placement{0, 0, 640, 480, State::Normal}},
        StoredPlacement{"missing_state_is_normal", "0", "0", "640", "480", nullptr,
                        Placement{0, 0, 640, 480, State::Normal}},
        StoredPlacement{"no_values", nullptr, nullptr, nullptr, nullptr, nullptr, std::nullopt},
        StoredPlacement{"missing_height", "0", "0", "640", nullptr, "0", std::nullopt},
        StoredPlacement{"width_not_a_number", "0", "0", "wide", "480", "0", std::nullopt},
        StoredPlacement{"zero_width", "0", "0", "0", "480", "0", std::nullopt},
        StoredPlacement{"negative_height", "0", "0", "640", "-480", "0", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPreferences, APlacementWrittenReadsBack) {
    TempFolder folder;
    RegistryStore store(folder / "registry");
    const WindowPreferences preferences(store, "Form");
    const Placement placement{-8, 30, 1024, 700, State::Maximized};
    preferences.writePlacement(placement);
    // A second store on the same file, opened while the first is still alive: the values must be
    // readable before the first is destroyed.
    RegistryStore reopened(folder / "registry");
    EXPECT_EQ(WindowPreferences(reopened, "Form").readPlacement(), placement);
}

} // namespace
