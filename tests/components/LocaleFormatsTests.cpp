#include <gtest/gtest.h>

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

} // namespace
} // namespace zazudi::components
