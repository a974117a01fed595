/*
 * Checks the number and date patterns that formatSettingsOf derives from a QLocale, and how
 * typedNumber and typedNumberRefusal read text under a given locale. The first suite installs the
 * derived settings as the current ones, formats one fixed moment and then puts the earlier
 * settings back. The second hands the locale over with each call, so it needs no such step. Both
 * run one test body over a table of rows.
 */
#include <gtest/gtest.h>
#include <optional>

#include "components/LocaleFormats.h"
#include "platform/FormatDateTime.h"
#include "platform/TDateTime.h"

namespace zazudi::components {
namespace {

struct LocaleCase {
    // Becomes the ending of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* decimal;
    const char* thousands;
    const char* shortDate;  // 2024-03-05
};

class LocaleFormats : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleFormats, FollowTheLocaleWithFourDigitYears) {
    const LocaleCase& row = GetParam();
    const platform::FormatSettings settings = formatSettingsOf(QLocale(row.language, row.territory));
    EXPECT_EQ(settings.decimalSeparator, row.decimal);
    EXPECT_EQ(settings.thousandSeparator, row.thousands);
    // formatDateTime takes no settings, so the row's are made current and the earlier ones kept
    // for the last line. The checks between must stay EXPECT: a failing ASSERT would return at
    // once and leave this row's settings to later tests.
    const platform::FormatSettings previous = platform::formatSettings();
    platform::setFormatSettings(settings);
    // Day 5 and month 3 differ, which shows their order, and single digits show padding: 5/3/2024
    // against 05/03/2024. Hour 14 shows a 24-hour clock, expected of the United States row too.
    const double day = platform::encodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    EXPECT_EQ(platform::formatDateTime(settings.shortDateFormat, day), row.shortDate) << settings.shortDateFormat;
    EXPECT_EQ(platform::formatDateTime(settings.longTimeFormat, day), "14" + settings.timeSeparator + "07" +
                                                                           settings.timeSeparator + "09");
    platform::setFormatSettings(previous);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleFormats,
    ::testing::Values(LocaleCase{"spanish", QLocale::Spanish, QLocale::Spain, ",", ".", "5/3/2024"},
                      LocaleCase{"english", QLocale::English, QLocale::UnitedStates, ".", ",", "3/5/2024"},
                      LocaleCase{"italian", QLocale::Italian, QLocale::Italy, ",", ".", "05/03/2024"},
                      LocaleCase{"portuguese", QLocale::Portuguese, QLocale::Brazil, ",", ".", "05/03/2024"},
                      LocaleCase{"german", QLocale::German, QLocale::Germany, ",", ".", "05.03.2024"},
                      // A month name parted by spaces: the number needs a separator.
                      LocaleCase{"c", QLocale::C, QLocale::AnyTerritory, ".", ",", "5/03/2024"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TypedCase {
    const char* name;
    const char* text;
    // nullopt stands for a refused text: no value, and a reason that is not empty.
    std::optional<double> spanish;  // also Italian
    std::optional<double> english;
};

class TypedNumber : public ::testing::TestWithParam<TypedCase> {};

// A typed number is read in its locale's number format, thousands separators included; a text that
// is no number, or that the format reads in more than one way, is refused with a reason.
TEST_P(TypedNumber, ReadsTheLocalesNumberFormat) {
    const TypedCase& row = GetParam();
    const std::pair<QLocale, std::optional<double>> cases[] = {
        {QLocale(QLocale::Spanish, QLocale::Spain), row.spanish},
        {QLocale(QLocale::Italian, QLocale::Italy), row.spanish},
        {QLocale(QLocale::English, QLocale::UnitedStates), row.english}};
    for (const auto& [locale, value] : cases) {
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(typedNumber(text, locale), value) << locale.name().toStdString();
        EXPECT_EQ(typedNumberRefusal(text, locale).isEmpty(), value.has_value()) << locale.name().toStdString();
    }
}

// The same text can change its value with the locale: "4.000" is 4000 in Spanish and Italian but 4
// in English. Blanks around a number are accepted, a letter after it is not.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedNumber,
    ::testing::Values(TypedCase{"comma", "2,5", 2.5, std::nullopt}, TypedCase{"point", "2.5", std::nullopt, 2.5},
                      TypedCase{"thousands", "4.000", 4000.0, 4.0}, TypedCase{"whole", "48", 48.0, 48.0},
                      TypedCase{"blanks", " 3,25 ", 3.25, std::nullopt},
                      TypedCase{"negative", "-0,15", -0.15, std::nullopt},
                      TypedCase{"trailingLetter", "2,5x", std::nullopt, std::nullopt},
                      TypedCase{"grouped", "1.234,5", 1234.5, std::nullopt},
                      TypedCase{"loneMinus", "-", std::nullopt, std::nullopt},
                      TypedCase{"empty", "", std::nullopt, std::nullopt},
                      TypedCase{"infinity", "inf", std::nullopt, std::nullopt},
                      TypedCase{"word", "abc", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::components
