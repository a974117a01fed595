#include <gtest/gtest.h>

#include "app/InterfaceLanguage.h"

namespace zazudi::app {
namespace {

TEST(InterfaceLanguage, SettingFirstThenTheSystemsLanguageThenEnglish) {
    struct Row {
        const char* setting;
        const char* system;
        const char* chosen;
    };
    const Row rows[] = {
        {"it", "es_ES.UTF-8", "it"},  // the setting wins, whatever the system says
        {"pt", "", "pt"},
        {"de", "es_ES", "de"},        // a code without catalogue is taken as it stands
        {"", "es_ES.UTF-8", "es"},
        {"", "es_AR", "es"},
        {"", "es", "es"},
        {"", "en_GB", "en"},
        {"", "it_IT@euro", "it"},
        {"", "pt-BR", "pt"},
        {"", "fr_FR", "en"},          // a language the workstation does not speak
        {"", "C", "en"},
        {"", "", "en"},
        {"", "est_EE", "en"},         // only the whole language part counts
    };
    for (const Row& row : rows) {
        EXPECT_EQ(chooseInterfaceLanguage(row.setting, row.system), row.chosen)
            << "setting \"" << row.setting << "\", system \"" << row.system << "\"";
    }
}

} // namespace
} // namespace zazudi::app
