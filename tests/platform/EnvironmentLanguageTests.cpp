/*
 * Checks which of four offered codes, en, it, pt and es, environmentLanguage picks for a given set
 * of variables. Each case brings its own map, and a lookup lambda reads that map in place of the
 * process environment, so results do not depend on the machine running the tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/EnvironmentLanguage.h"

namespace {

struct EnvironmentCase {
    const char* name;
    std::map<std::string, std::string> variables;
    const char* expected;
};

class EnvironmentLanguage : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentLanguage, TheUsersLanguageWhereTheProgramSpeaksIt) {
    const auto& variables = GetParam().variables;
    const std::string language = zazudi::platform::environmentLanguage(
        {"en", "it", "pt", "es"}, [&variables](const char* name) -> const char* {
            // A variable missing from the map gives null, as getenv does, while one set to ""
            // gives a pointer to an empty string. The pointer refers into the case's map, which
            // outlives the call.
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        });
    EXPECT_EQ(language, GetParam().expected);
}

// English is expected when nothing fits. With LANGUAGE "fr:it:es" and LANG "es_ES.UTF-8", fr is
// not offered, so it wins as the first offered entry, ahead of the locale.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvironmentLanguage,
    ::testing::Values(EnvironmentCase{"nothing_set", {}, "en"},
                      EnvironmentCase{"c_locale", {{"LANG", "C.UTF-8"}}, "en"},
                      EnvironmentCase{"posix", {{"LC_ALL", "POSIX"}}, "en"},
                      EnvironmentCase{"lang_spanish", {{"LANG", "es_AR.UTF-8"}}, "es"},
                      EnvironmentCase{"lang_english_over_spanish_code", {{"LANG", "en_GB.UTF-8"}}, "en"},
                      EnvironmentCase{"brazilian_portuguese", {{"LANG", "pt_BR.UTF-8"}}, "pt"},
                      EnvironmentCase{"lc_all_before_lang", {{"LC_ALL", "it_IT.UTF-8"}, {"LANG", "es_ES.UTF-8"}}, "it"},
                      EnvironmentCase{"lc_messages_before_lang",
                                      {{"LC_MESSAGES", "pt_PT.UTF-8"}, {"LANG", "es_ES.UTF-8"}}, "pt"},
                      EnvironmentCase{"language_list_first_spoken",
                                      {{"LANGUAGE", "fr:it:es"}, {"LANG", "es_ES.UTF-8"}}, "it"},
                      EnvironmentCase{"language_unspoken_falls_to_locale",
                                      {{"LANGUAGE", "fr"}, {"LANG", "es_ES.UTF-8"}}, "es"},
                      EnvironmentCase{"unspoken_locale_is_english", {{"LANG", "fr_FR.UTF-8"}}, "en"},
                      EnvironmentCase{"empty_lc_all_skipped", {{"LC_ALL", ""}, {"LANG", "it_IT"}}, "it"},
                      EnvironmentCase{"upper_case_code", {{"LANG", "ES_es"}}, "es"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
