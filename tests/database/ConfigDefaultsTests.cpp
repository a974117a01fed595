#include <gtest/gtest.h>

#include "TestSupport.h"
#include "database/ConfigDefaults.h"
#include "platform/Translator.h"

using zazudi::database::builtInConfigDefault;

namespace {

struct DefaultCase {
    const char* name;
    const char* key;
    const char* value;
};

class ConfigDefaults : public ::testing::TestWithParam<DefaultCase> {};

// Restores Spanish, the language of the source texts, whatever the test switched to.
class Language {
public:
    explicit Language(const char* language) { zazudi::platform::translator().setLanguage(language); }
    ~Language() { zazudi::platform::translator().setLanguage("es"); }
};

} // namespace

TEST_P(ConfigDefaults, AnswersTheBuiltInTable) {
    zazudi::test::IsolatedFolders folders;
    EXPECT_EQ(builtInConfigDefault(GetParam().key), GetParam().value);
}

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
                      DefaultCase{"ColourOfV", "colorCode/%V", "255"},
                      DefaultCase{"ColourOfS", "colorCode/%S", "16711680"},
                      DefaultCase{"ColourOfU", "colorCode/%U", "49087"},
                      DefaultCase{"PacedHasNoColour", "colorCode/%P", ""},
                      DefaultCase{"ColourOfNoLabel", "colorCode/Q", ""},
                      DefaultCase{"LetterCaseCounts", "Filter/noise", ""},
                      DefaultCase{"Language", "language/application", ""},
                      DefaultCase{"Letterhead", "institution/printSign", ""}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

TEST(ConfigDefaultsLanguage, LeadNamesFollowTheApplicationLanguage) {
    zazudi::test::IsolatedFolders folders;
    Language english("en");
    EXPECT_EQ(builtInConfigDefault("adquisition/lead1"), "Channel 1");
    EXPECT_EQ(builtInConfigDefault("adquisition/lead2"), "Channel 2");
    zazudi::platform::translator().setLanguage("es");
    EXPECT_EQ(builtInConfigDefault("adquisition/lead2"), "Canal 2");
}
