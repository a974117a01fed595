/*
 * Checks how date patterns are printed and how a date pattern is told from a number pattern. Each
 * table feeds one parameterised test, a row pairing a pattern with the exact result expected. Many
 * rows print the same sample moment, so changing it changes their texts too. The printing table
 * counts on "/" and ":" being the separators in force, which is why the test for other separators
 * installs them only for its own scope.
 */
#include <gtest/gtest.h>

#include "ScopedFormatSettings.h"
#include "platform/FormatDateTime.h"
#include "platform/TDateTime.h"

#include <limits>

using namespace zazudi::platform;

namespace {

// 2024-03-05 10:23:17.042
double sample() { return encodeDateTime(2024, 3, 5, 10, 23, 17, 42); }

} // namespace

struct DateTimeCase {
    const char* name;
    const char* pattern;
    // Counted in days with the time as the fraction: 0.0 is 30/12/1899, 1.0 is midnight a day
    // later, and a millisecond is 1 / 86400000.
    double dateTime;
    const char* text;
};

class FormatDateTimePattern : public ::testing::TestWithParam<DateTimeCase> {};

TEST_P(FormatDateTimePattern, PrintsThePattern) {
    const DateTimeCase& row = GetParam();
    EXPECT_EQ(formatDateTime(row.pattern, row.dateTime), row.text) << row.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDateTimePattern,
    ::testing::Values(
        DateTimeCase{"dayOneOfTheEpoch", "hh:mm", 1.0, "00:00"},
        DateTimeCase{"fullTwoDigits", "dd/mm/yyyy hh:nn:ss", sample(), "05/03/2024 10:23:17"},
        DateTimeCase{"shortForms", "d/m/yy h:n:s", sample(), "5/3/24 10:23:17"},
        DateTimeCase{"upperCase", "DD/MM/YYYY HH:NN", sample(), "05/03/2024 10:23"},
        DateTimeCase{"minutesAfterHour", "hh:mm", sample(), "10:23"},
        DateTimeCase{"minutesAfterHourAcrossQuote", "hh'h'mm", sample(), "10h23"},
        DateTimeCase{"monthAfterDay", "mm/dd", sample(), "03/05"},
        DateTimeCase{"monthAfterMinutes", "hh:mm:mm", sample(), "10:23:03"},
        DateTimeCase{"milliseconds", "ss.zzz", sample(), "17.042"},
        DateTimeCase{"millisecondsShort", "z", sample(), "42"},
        DateTimeCase{"quotedText", "'Hora: 'hh:nn \"(dd)\"", sample(), "Hora: 10:23 (dd)"},
        DateTimeCase{"otherCharactersCopied", "hh-nn !", sample(), "10-23 !"},
        DateTimeCase{"unprintedSecondsDropped", "hh:nn", encodeDateTime(2024, 3, 5, 10, 23, 59, 900), "10:23"},
        DateTimeCase{"unprintedMillisecondsDropped", "hh:nn:ss", encodeDateTime(2024, 3, 5, 10, 23, 17, 999), "10:23:17"},
        DateTimeCase{"nearestMillisecondFirst", "dd hh:nn:ss", encodeDateTime(2024, 3, 5, 23, 59, 59, 999) + 0.6 / 86400000.0,
                     "06 00:00:00"},
        DateTimeCase{"shortDate", "ddddd", sample(), "05/03/2024"},
        DateTimeCase{"shortAndLongTime", "t|tt", sample(), "10:23|10:23:17"},
        DateTimeCase{"dateAndTime", "c", sample(), "05/03/2024 10:23:17"},
        DateTimeCase{"dateAtMidnight", "c", encodeDateTime(2024, 3, 5, 0, 0, 0, 0), "05/03/2024"},
        DateTimeCase{"notANumberIsDayZero", "dd/mm/yyyy", std::numeric_limits<double>::quiet_NaN(), "30/12/1899"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatDateTimeSeparators, FollowTheProcessSettings) {
    const ScopedFormatSettings comma(commaSettings());
    EXPECT_EQ(formatDateTime("dd/mm/yyyy hh:nn:ss", sample()), "05-03-2024 10.23.17");
    // The quoted "/" is literal text, so it stays as it is although the date separator is now "-".
    EXPECT_EQ(formatDateTime("'a/b' hh", sample()), "a/b 10");
}

struct PatternKindCase {
    const char* name;
    const char* pattern;
    bool dateTime;
};

class IsDateTimePattern : public ::testing::TestWithParam<PatternKindCase> {};

// The row name, not the pattern, identifies a failing case here, because a pattern such as ""
// would say little.
TEST_P(IsDateTimePattern, TellsDatesFromNumbers) { EXPECT_EQ(isDateTimePattern(GetParam().pattern), GetParam().dateTime); }

INSTANTIATE_TEST_SUITE_P(Cases, IsDateTimePattern,
                         ::testing::Values(PatternKindCase{"hoursAndMinutes", "hh:mm", true},
                                           PatternKindCase{"year", "yyyy", true},
                                           PatternKindCase{"oneDecimal", "0.0", false},
                                           PatternKindCase{"percent", "0 %", false},
                                           PatternKindCase{"empty", "", false},
                                           // Quotes are removed, so the text differs: a date pattern.
                                           PatternKindCase{"quotedNumber", "'x' 0.0", true}),
                         [](const auto& info) { return std::string(info.param.name); });
