/*
 * Checks the built-in answer for a configuration key, written as one "group/name" string, against
 * literal values. A table of keys runs in Spanish, and two further tests change what some answers
 * depend on: the application's language and the shared beat type labels. Both are process-wide, so
 * each test puts them back before it ends; a leftover would change the answers later tests get. A
 * key without a built-in value answers an empty string, not an error.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "database/ConfigDefaults.h"
#include "beats/BasicTypeLabels.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

using zazudi::beats::BasicTypeLabels;
using zazudi::database::builtInConfigDefault;

namespace {

struct DefaultCase {
    const char* name;
    const char* key;
    const char* value;
};

// The application's language and the beat type labels it gives, as start-up sets them; Spanish
// again at the end.
class Language {
public:
    // The labels are copied before anything changes, and the language is set before
    // fromCatalogue() runs, because the labels it builds are in the translator's current language.
    explicit Language(const char* language) : previousLabels_(BasicTypeLabels::shared()) {
        zazudi::platform::translator().setLanguage(language);
        BasicTypeLabels::shared() = BasicTypeLabels::fromCatalogue();
    }
    // The labels return to the saved copy but the language always becomes Spanish, so this belongs
    // only where Spanish was the language before.
    ~Language() {
        zazudi::platform::translator().setLanguage("es");
        BasicTypeLabels::shared() = previousLabels_;
    }

private:
    BasicTypeLabels previousLabels_;
};

class ConfigDefaults : public ::testing::TestWithParam<DefaultCase> {
protected:
    zazudi::test::IsolatedFolders folders_;
    // Declared after folders_, so the language is set once the folders are isolated and put back
    // before they go.
    Language spanish_{"es"};
};

} // namespace

TEST_P(ConfigDefaults, AnswersTheBuiltInTable) {
    EXPECT_EQ(builtInConfigDefault(GetParam().key), GetParam().value);
}

// What follows "colorCode/" is matched, letter case included, against the labels of the current
// language: in Spanish "I" answers 49087 and "U" nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConfigDefaults,
    ::testing::Values(DefaultCase{"Gain", "adquisition/ECGGain", "4.00"},
                      DefaultCase{"UserGain", "adquisition/userDefinedECGGain", "0"},
                      DefaultCase{"Baseline", "filter/baseline", "yes"},
                      DefaultCase{"Noise", "filter/noise", "notch50hz"},
                      DefaultCase{"Lead1", "adquisition/lead1", "Canal 1"},
                      DefaultCase{"Lead3", "adquisition/lead3", "Canal 3"},
                      DefaultCase{"Source", "adquisition/source", "Memory card"},
                      DefaultCase{"Depression", "analysis/ST/depressionLimit", "1.0"},
                      DefaultCase{"Pause", "analysis/arrhythmia/pauseInterval", "2.0"},
                      DefaultCase{"Tachycardia", "analysis/arrhythmia/tachycardiaBPMLimit", "120"},
                      DefaultCase{"Bradycardia", "analysis/arrhythmia/bradycardiaBPMLimit", "60"},
                      DefaultCase{"AwakeStart", "analysis/HRV/awakeStartTime", "12:00"},
                      DefaultCase{"AsleepEnd", "analysis/HRV/asleepEndTime", "06:00"},
                      DefaultCase{"ColourGroup", "colorGroup/name", "default"},
                      DefaultCase{"ColourOfN", "colorCode/N", "0"},
                      DefaultCase{"ColourOfV", "colorCode/V", "255"},
                      DefaultCase{"ColourOfF", "colorCode/F", "127"},
                      DefaultCase{"ColourOfS", "colorCode/S", "16711680"},
                      DefaultCase{"ColourOfUnknownIsUnderItsSpanishLabel", "colorCode/I", "49087"},
                      DefaultCase{"PacedHasNoColour", "colorCode/M", ""},
                      DefaultCase{"ColourOfNoLabel", "colorCode/U", ""},
                      DefaultCase{"ColourLabelCaseCounts", "colorCode/v", ""},
                      DefaultCase{"LetterCaseCounts", "Filter/noise", ""},
                      DefaultCase{"Language", "language/application", ""},
                      DefaultCase{"Letterhead", "institution/printSign", ""}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

TEST(ConfigDefaultsLanguage, LeadNamesAndColourLabelsFollowTheApplicationLanguage) {
    zazudi::test::IsolatedFolders folders;
    {
        Language english("en");
        EXPECT_EQ(builtInConfigDefault("adquisition/lead1"), "Channel 1");
        EXPECT_EQ(builtInConfigDefault("adquisition/lead2"), "Channel 2");
        // The same colour moves from "I" to "U" because the English label of that beat type
        // differs.
        EXPECT_EQ(builtInConfigDefault("colorCode/U"), "49087");
        EXPECT_EQ(builtInConfigDefault("colorCode/I"), "");
    }
    // The inner scope has ended, so its destructor has already restored Spanish.
    EXPECT_EQ(builtInConfigDefault("adquisition/lead2"), "Canal 2");
}

TEST(ConfigDefaultsLanguage, ColourCodesNeedTheTypeLabels) {
    const BasicTypeLabels previous = BasicTypeLabels::shared();
    // A default-constructed set has no labels to match a colour key against. The checks are
    // EXPECT, not ASSERT, so a failed one still reaches the last line, which restores the shared
    // labels.
    BasicTypeLabels::shared() = BasicTypeLabels();
    EXPECT_THROW(builtInConfigDefault("colorCode/N"), zazudi::platform::ZazudiError);
    // Keys outside the colour group do not need the labels and still answer.
    EXPECT_EQ(builtInConfigDefault("filter/noise"), "notch50hz");
    BasicTypeLabels::shared() = previous;
}
