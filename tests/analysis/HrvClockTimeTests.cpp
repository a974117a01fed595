/*
 * Covers two steps that turn a clock time into a position in a recording: reading the text as a
 * second of the day, and counting the seconds from the recording's start to the next time the
 * clock shows it. Both work in seconds since midnight, which the tests build from hours, minutes
 * and seconds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "analysis/HrvClockTime.h"

using namespace zazudi::analysis;

namespace {

struct ClockCase {
    std::string name;
    std::string text;
    // Empty when the text must be refused; midnight is a valid 0, so 0 cannot stand for failure.
    std::optional<int> second;
};

// Names the row in failure messages.
void PrintTo(const ClockCase& row, std::ostream* out) { *out << row.name; }

class HrvClockTimeReading : public testing::TestWithParam<ClockCase> {};

// Seconds since midnight, without a range check: at(6, 30, 15) is 390 * 60 + 15 = 23415.
int at(int hour, int minute, int second = 0) { return (hour * 60 + minute) * 60 + second; }

} // namespace

TEST_P(HrvClockTimeReading, ReadsATimeOfDayWhoseSeparatorIsTheThirdCharacter) {
    EXPECT_EQ(readClockTime(GetParam().text), GetParam().second);
}

// The hour needs two digits, because the separator must come third, while the minute may have one.
// Both separators must be the same. The row names become part of the test names, so they must be
// unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    HrvClockTime, HrvClockTimeReading,
    testing::Values(ClockCase {"Noon", "12:00", at(12, 0)}, ClockCase {"Midnight", "00:00", 0},
                    ClockCase {"PointSeparator", "12.00", at(12, 0)},
                    ClockCase {"WithSeconds", "06:30:15", at(6, 30, 15)},
                    ClockCase {"OneDigitMinute", "07:5", at(7, 5)}, ClockCase {"LastMinute", "23:59:59", 86399},
                    ClockCase {"OneDigitHour", "9:30", std::nullopt}, ClockCase {"Hour24", "24:00", std::nullopt},
                    ClockCase {"Minute60", "12:60", std::nullopt}, ClockCase {"Second60", "12:00:60", std::nullopt},
                    ClockCase {"MixedSeparators", "12:00.30", std::nullopt},
                    ClockCase {"ThreeDigitMinute", "12:000", std::nullopt},
                    ClockCase {"NoMinute", "12:", std::nullopt}, ClockCase {"Empty", "", std::nullopt},
                    ClockCase {"Letters", "ab:cd", std::nullopt}, ClockCase {"Trailing", "12:00:", std::nullopt}),
    [](const testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

TEST(HrvClockTime, TheDefaultPeriodsOfARecordingThatStartsAt14) {
    const int start = at(14, 0);
    // 43200 - 50400 = -7200 is not after the start, so a day is added: 79200.
    EXPECT_EQ(secondsToNextClockTime(at(12, 0), start), 79200.0);  // awake from 12:00 the next day
    EXPECT_EQ(secondsToNextClockTime(at(18, 0), start), 14400.0);  // to 18:00 the same day
    EXPECT_EQ(secondsToNextClockTime(at(0, 0), start), 36000.0);   // asleep from midnight
    EXPECT_EQ(secondsToNextClockTime(at(6, 0), start), 57600.0);   // to 06:00
}

TEST(HrvClockTime, ATimeNotLaterThanTheStartIsTakenTheNextDay) {
    const int start = at(18, 0);
    EXPECT_EQ(secondsToNextClockTime(at(0, 0), start), 21600.0);
    EXPECT_EQ(secondsToNextClockTime(at(6, 0), start), 43200.0);
    EXPECT_EQ(secondsToNextClockTime(at(12, 0), start), 64800.0);
    EXPECT_EQ(secondsToNextClockTime(at(18, 0), start), 86400.0);  // equal: a whole day, never 0
    // One second past the start is still the same day, so the result drops from 86400 to 1.
    EXPECT_EQ(secondsToNextClockTime(at(18, 0, 1), start), 1.0);
    EXPECT_EQ(secondsToNextClockTime(at(0, 0), 0), 86400.0);
}
