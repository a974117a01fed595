#include <gtest/gtest.h>
#include <optional>

#include "components/LocaleFormats.h"
#include "platform/FormatDateTime.h"
#include "platform/TDateTime.h"

namespace zazudi::components {
namespace {

struct LocaleCase {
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
    const platform::FormatSettings previous = platform::formatSettings();
    platform::setFormatSettings(settings);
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
    std::optional<double> value;  // the same in every locale
};

class TypedNumber : public ::testing::TestWithParam<TypedCase> {};

// A comma and a point both mean the decimal separator, in Spanish as in English; anything but one
// whole finite number is refused.
TEST_P(TypedNumber, ReadsEitherSeparatorInEveryLocale) {
    const TypedCase& row = GetParam();
    for (const QLocale& locale : {QLocale(QLocale::Spanish, QLocale::Spain), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Italian, QLocale::Italy)}) {
        EXPECT_EQ(typedNumber(QString::fromUtf8(row.text), locale), row.value) << locale.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedNumber,
    ::testing::Values(TypedCase{"comma", "2,5", 2.5}, TypedCase{"point", "2.5", 2.5},
                      TypedCase{"whole", "48", 48.0}, TypedCase{"blanks", " 3,25 ", 3.25},
                      TypedCase{"negative", "-0,15", -0.15}, TypedCase{"trailingLetter", "2,5x", std::nullopt},
                      TypedCase{"twoSeparators", "1.234,5", std::nullopt},
                      TypedCase{"grouped", "1,234,567", std::nullopt}, TypedCase{"loneMinus", "-", std::nullopt},
                      TypedCase{"empty", "", std::nullopt}, TypedCase{"infinity", "inf", std::nullopt},
                      TypedCase{"word", "abc", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::components
