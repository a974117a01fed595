/*
 * Checks which language code the interface takes from a configured setting and the system
 * language, and whether the texts of Qt's own dialogs follow a chosen language. The first group is
 * a plain table of inputs and results. The second works on the application-wide translation that
 * QCoreApplication::translate reads, so a case that switches it puts English back for the next
 * one.
 */
#include <gtest/gtest.h>

#include "app/InterfaceLanguage.h"

using zazudi::app::interfaceLanguage;

namespace {

struct LanguageRow {
    // Becomes the end of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    std::string configured;
    QLocale::Language system;
    const char* expected;
};

class InterfaceLanguage : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(InterfaceLanguage, SettingFirstThenTheSystemThenEnglish) {
    EXPECT_EQ(interfaceLanguage(GetParam().configured, GetParam().system), GetParam().expected);
}

// The length limit is held from both sides: 31 characters come back unchanged, while 32 count as
// no setting, so the Italian system language decides and gives "it". A configured "fr" is kept,
// although a French system without a setting gives "en".
INSTANTIATE_TEST_SUITE_P(
    Rows, InterfaceLanguage,
    ::testing::Values(LanguageRow{"spanish_system", "", QLocale::Spanish, "es"},
                      LanguageRow{"english_system", "", QLocale::English, "en"},
                      LanguageRow{"italian_system", "", QLocale::Italian, "it"},
                      LanguageRow{"portuguese_system", "", QLocale::Portuguese, "pt"},
                      LanguageRow{"french_system_gives_english", "", QLocale::French, "en"},
                      LanguageRow{"c_locale_gives_english", "", QLocale::C, "en"},
                      LanguageRow{"setting_wins_over_system", "it", QLocale::Spanish, "it"},
                      LanguageRow{"setting_without_catalogue_kept", "fr", QLocale::Spanish, "fr"},
                      LanguageRow{"setting_of_31_characters_kept", std::string(31, 'x'), QLocale::Spanish,
                                  "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
                      LanguageRow{"setting_too_long_counts_as_unset", std::string(32, 'x'), QLocale::Italian, "it"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include <QCoreApplication>

#include "app/QtStandardTexts.h"

namespace {

struct QtTextRow {
    const char* language;
    const char* cancel;
};

class QtStandardTexts : public ::testing::TestWithParam<QtTextRow> {};

// A button of Qt's own dialogs: the catalogues come from the setup script's package.
TEST_P(QtStandardTexts, QtDialogsSpeakTheInterfaceLanguage) {
    // A failed load ends the case here, since the button text below would say nothing about the
    // catalogue.
    ASSERT_TRUE(zazudi::app::useQtStandardTexts(GetParam().language)) << GetParam().language;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), GetParam().cancel);
    // Back to English for the cases after this one.
    ASSERT_TRUE(zazudi::app::useQtStandardTexts("en"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
}

INSTANTIATE_TEST_SUITE_P(Languages, QtStandardTexts,
                         ::testing::Values(QtTextRow{"es", "Cancelar"}, QtTextRow{"it", "Annulla"},
                                           QtTextRow{"pt", "Cancelar"}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST(QtStandardTextsMissing, ALanguageWithoutQtTextsIsSaidAndLeavesEnglish) {
    // A refused language must also leave the words as they were, so the button text is read after
    // the false result.
    EXPECT_FALSE(zazudi::app::useQtStandardTexts("xx"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
}

} // namespace
