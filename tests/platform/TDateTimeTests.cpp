/*
 * Checks the conversion between calendar parts and a date-time held as a double: whole days
 * counted from 30 December 1899, with the time of day as the fraction. Known values fix the scale,
 * round trips show that encodeDateTime and decodeDateTime undo each other to the millisecond, and
 * parseStudyDate is tested on fourteen-digit texts. The tests are independent of each other and
 * share no state.
 */
#include <gtest/gtest.h>

#include "platform/Numbers.h"
#include "platform/TDateTime.h"

using namespace zazudi::platform;

TEST(TDateTime, KnownDays) {
    EXPECT_EQ(encodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
    EXPECT_EQ(encodeDateTime(1900, 1, 1, 0, 0, 0, 0), 2.0);
    EXPECT_EQ(encodeDateTime(1899, 12, 31, 12, 0, 0, 0), 1.5);
    // Before the epoch the sign belongs to the day and the time is added to its size: 29 December
    // is -1 and 06:00 is 0.25, giving -1.25 and not -0.75.
    EXPECT_EQ(encodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
    // 10:23:17 is 37397 seconds, and 37397 / 86400 is about 0.432836. That has no exact binary
    // form, so the comparison is made on text rounded to five places.
    EXPECT_EQ(formatFixed(encodeDateTime(2024, 3, 5, 10, 23, 17, 0), 5), "45356.43284");
}

struct PartsCase {
    const char* name;
    DateTimeParts parts;
};

class TDateTimeRoundTrip : public ::testing::TestWithParam<PartsCase> {};

TEST_P(TDateTimeRoundTrip, DecodesWhatWasEncoded) {
    const DateTimeParts& p = GetParam().parts;
    const DateTimeParts back =
        decodeDateTime(encodeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond));
    EXPECT_EQ(back.year, p.year);
    EXPECT_EQ(back.month, p.month);
    EXPECT_EQ(back.day, p.day);
    EXPECT_EQ(back.hour, p.hour);
    EXPECT_EQ(back.minute, p.minute);
    EXPECT_EQ(back.second, p.second);
    EXPECT_EQ(back.millisecond, p.millisecond);
}

// The years 1 and 9999 test the far ends, where a larger day count leaves fewer bits for the time.
// At 9999 a double still steps by about 0.04 milliseconds, enough to recover the parts by rounding
// but not by cutting off.
INSTANTIATE_TEST_SUITE_P(Cases, TDateTimeRoundTrip,
                         ::testing::Values(PartsCase{"study", {2024, 3, 5, 10, 23, 17, 0}},
                                           PartsCase{"lastMillisecondOfTheDay", {2024, 12, 31, 23, 59, 59, 999}},
                                           PartsCase{"leapDay", {2024, 2, 29, 0, 0, 0, 1}},
                                           PartsCase{"epoch", {1899, 12, 30, 0, 0, 0, 0}},
                                           PartsCase{"beforeTheEpoch", {1899, 12, 29, 6, 0, 0, 500}},
                                           PartsCase{"longAgo", {1, 1, 1, 12, 30, 0, 0}},
                                           PartsCase{"farAhead", {9999, 12, 31, 23, 59, 59, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TDateTime, NearestMillisecondCarriesIntoTheNextDay) {
    // Adding 0.6 milliseconds to 23:59:59.999 gives 999.6, which rounds to 1000. The carry has to
    // run through seconds, minutes and hours into the day, rather than leave a millisecond of
    // 1000.
    const DateTimeParts parts = decodeDateTime(encodeDateTime(2024, 3, 5, 23, 59, 59, 999) + 0.6 / 86400000.0);
    EXPECT_EQ(parts.day, 6);
    EXPECT_EQ(parts.hour, 0);
    EXPECT_EQ(parts.millisecond, 0);
}

// An empty dateTime means the text is refused, which is different from 0.0, a valid result.
struct StudyDateCase {
    const char* name;
    const char* text;
    std::optional<double> dateTime;
};

class TDateTimeStudyDate : public ::testing::TestWithParam<StudyDateCase> {};

TEST_P(TDateTimeStudyDate, ReadsFourteenDigits) { EXPECT_EQ(parseStudyDate(GetParam().text), GetParam().dateTime); }

// Fourteen zeros are accepted as 0.0, yet a zero year, month or day within an otherwise filled
// date is refused. The leading blank and the letter x stand in texts of the right length, so a
// length check alone would let them through.
INSTANTIATE_TEST_SUITE_P(
    Cases, TDateTimeStudyDate,
    ::testing::Values(StudyDateCase{"recording", "20240305102317", encodeDateTime(2024, 3, 5, 10, 23, 17, 0)},
                      StudyDateCase{"unsetIsValidNoDate", "00000000000000", 0.0},
                      StudyDateCase{"leapDay", "20240229000000", encodeDateTime(2024, 2, 29, 0, 0, 0, 0)},
                      StudyDateCase{"notALeapYear", "20230229000000", std::nullopt},
                      StudyDateCase{"thirtiethOfFebruary", "20240230102317", std::nullopt},
                      StudyDateCase{"monthThirteen", "20241305102317", std::nullopt},
                      StudyDateCase{"dayZero", "20240300102317", std::nullopt},
                      StudyDateCase{"hour24", "20240305242317", std::nullopt},
                      StudyDateCase{"minute60", "20240305106017", std::nullopt},
                      StudyDateCase{"second60", "20240305102360", std::nullopt},
                      StudyDateCase{"yearZero", "00000305102317", std::nullopt},
                      StudyDateCase{"thirteenDigits", "2024030510231", std::nullopt},
                      StudyDateCase{"fifteenDigits", "202403051023170", std::nullopt},
                      StudyDateCase{"leadingBlank", " 0240305102317", std::nullopt},
                      StudyDateCase{"letter", "2024030510231x", std::nullopt},
                      StudyDateCase{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
