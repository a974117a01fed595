#include <gtest/gtest.h>

#include "app/StripPositions.h"

namespace zazudi::app {
namespace {

struct StripCase {
    const char* name;
    double dateTime;
    double signalStart;
    double seconds;
};

class StripSecondsOf : public testing::TestWithParam<StripCase> {};

TEST_P(StripSecondsOf, DaysBecomeSecondsFromTheFirstSample) {
    const StripCase& row = GetParam();
    // A date near 45000 days holds its time to some microseconds.
    EXPECT_NEAR(stripSecondsOf(row.dateTime, row.signalStart), row.seconds, 1e-5);
}

// 45000.75 is 18:00 of a day; a quarter of an hour is 1/96 of a day.
INSTANTIATE_TEST_SUITE_P(Cases, StripSecondsOf,
                         testing::Values(StripCase{"AtTheFirstSample", 45000.75, 45000.75, 0.0},
                                         StripCase{"OneHourLater", 45000.75 + 1.0 / 24, 45000.75, 3600.0},
                                         StripCase{"NextMorning", 45001.25, 45000.75, 43200.0},
                                         StripCase{"BeforeTheRecordingIsNotClamped", 45000.75 - 1.0 / 96, 45000.75, -900.0},
                                         StripCase{"NoStartDateCountsFromDayZero", 0.5, 0.0, 43200.0}),
                         [](const testing::TestParamInfo<StripCase>& info) { return info.param.name; });

TEST(StartCentredOn, HalfTheVisibleSpanBeforeTheMoment) {
    EXPECT_DOUBLE_EQ(startCentredOn(100.0, 10.0), 95.0);
    EXPECT_DOUBLE_EQ(startCentredOn(2.0, 10.0), -3.0);  // the strip decides what a start before 0 shows
    EXPECT_DOUBLE_EQ(startCentredOn(60.25, 3.5), 58.5);
}

} // namespace
} // namespace zazudi::app
