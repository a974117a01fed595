/*
 * Checks how a period of the recording is turned into time spans and how those spans pick points
 * of a series. Most cases are rows of two parameterised tables: one for a single span and the
 * indexes it selects, one for a period repeated daily and the spans it yields. The remaining tests
 * join both steps and probe the binary searches at their limits. Times are in seconds from the
 * start of the recording.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/NnPeriod.h"

using namespace zazudi::analysis;

namespace {

// The value 1.0 is a filler, since selection is judged by time alone. Times must be given in
// ascending order for the binary searches.
TTrend seriesAt(const std::vector<double>& times) {
    TTrend series;
    for (const double t : times) series.add(t, 1.0);
    return series;
}

std::vector<int> selectedIndexes(const TTrend& series, const TimeSpans& spans) {
    std::vector<int> indexes;
    selectPeriod(series, spans).forEachIndex([&](int i) { indexes.push_back(i); });
    return indexes;
}

// One row of the selection table. The name also becomes the suffix of the generated test's name,
// so it must be unique and hold no spaces or punctuation.
struct PeriodCase {
    std::string name;
    std::vector<double> times;
    double start;
    double end;
    std::vector<int> expected;
};

// Names the row in failure messages.
void PrintTo(const PeriodCase& row, std::ostream* out) { *out << row.name; }

class NnPeriodSelection : public testing::TestWithParam<PeriodCase> {};

constexpr double kDay = 86400.0;

} // namespace

TEST_P(NnPeriodSelection, SelectsThePointsStrictlyInsideThePeriod) {
    const PeriodCase& c = GetParam();
    EXPECT_EQ(selectedIndexes(seriesAt(c.times), spanBetween(c.start, c.end)), c.expected);
}

// Bounds that coincide with points leave those points out: 20 to 40 keeps only index 2, at 30 s.
// An end before the start selects nothing here; wrapping round is left to the daily periods.
INSTANTIATE_TEST_SUITE_P(
    NnPeriod, NnPeriodSelection,
    testing::Values(
        PeriodCase {"Inside", {10, 20, 30, 40, 50}, 15, 45, {1, 2, 3}},
        PeriodCase {"BoundsAreExclusive", {10, 20, 30, 40, 50}, 20, 40, {2}},
        PeriodCase {"NothingInside", {10, 20, 30, 40, 50}, 21, 29, {}},
        PeriodCase {"BeforeTheFirstPoint", {10, 20, 30}, 0, 5, {}},
        PeriodCase {"AfterTheLastPoint", {10, 20, 30}, 35, 90, {}},
        PeriodCase {"WholeSeries", {10, 20, 30}, 0, 90, {0, 1, 2}},
        PeriodCase {"EndBeforeStart", {10, 20, 30}, 25, 15, {}},
        PeriodCase {"StartEqualToEnd", {10, 20, 30}, 20, 20, {}},
        PeriodCase {"EmptySeries", {}, 0, 90, {}}),
    [](const testing::TestParamInfo<PeriodCase>& info) { return info.param.name; });

// Start and end are offsets within the first 24 hours, not clock times. A start greater than the
// end means the period is already running when the recording begins, so its first span starts at
// 0.
struct DailyCase {
    std::string name;
    double start;
    double end;
    double recordingEnd;
    std::vector<std::pair<double, double>> expected;
};

void PrintTo(const DailyCase& row, std::ostream* out) { *out << row.name; }

class DailyPeriods : public testing::TestWithParam<DailyCase> {};

TEST_P(DailyPeriods, TakeTheClockPeriodOnEveryDayItFallsIn) {
    const DailyCase& c = GetParam();
    std::vector<std::pair<double, double>> spans;
    for (const TimeSpan& span : dailySpans(c.start, c.end, c.recordingEnd)) spans.emplace_back(span.from, span.to);
    // This compares the order of the spans as well as their bounds. Exact equality works because
    // the bounds are whole seconds, which doubles hold without rounding.
    EXPECT_EQ(spans, c.expected);
}

// Recordings that start at 14:00: 22:00-04:00 runs from 28800 s to 50400 s, 12:00-18:00 from
// 79200 s over midnight to 14400 s, 00:00-06:00 from 36000 s to 57600 s.
INSTANTIATE_TEST_SUITE_P(
    NnPeriod, DailyPeriods,
    testing::Values(
        DailyCase {"NightOfADay", 28800, 50400, kDay, {{28800, 50400}}},
        DailyCase {"AfternoonOfADayAtBothEnds", 79200, 14400, kDay, {{0, 14400}, {79200, kDay}}},
        DailyCase {"TwoNightsOfTwoDays", 36000, 57600, 2 * kDay, {{36000, 57600}, {36000 + kDay, 57600 + kDay}}},
        DailyCase {"ThreeAfternoonsOfTwoDays",
                   79200,
                   14400,
                   2 * kDay,
                   {{0, 14400}, {79200, 14400 + kDay}, {79200 + kDay, 2 * kDay}}},
        DailyCase {"ClippedToAShortRecording", 36000, 57600, 40000, {{36000, 40000}}},
        DailyCase {"AfterAShortRecording", 36000, 57600, 20000, {}},
        DailyCase {"StartEqualToEnd", 36000, 36000, kDay, {}}),
    [](const testing::TestParamInfo<DailyCase>& info) { return info.param.name; });

TEST(NnPeriod, DailySpansSelectEveryDaysPoints) {
    const TTrend series = seriesAt({3600, 40000, 50000, 3600 + kDay, 40000 + kDay, 60000 + kDay});
    // The spans are 36000 to 57600 s and the same a day later. Points 0 and 3 come before their
    // day's span and point 5 after it, which leaves 1, 2 and 4.
    EXPECT_EQ(selectedIndexes(series, dailySpans(36000, 57600, 2 * kDay)), (std::vector<int> {1, 2, 4}));
}

TEST(NnPeriod, BinarySearchesAnswerNoneOutsideTheSeries) {
    // The repeated 20 shows that both searches are strict: searching after 20 skips both copies to
    // index 3, and searching before 20 skips both back to index 0.
    const TTrend series = seriesAt({10, 20, 20, 30});
    EXPECT_EQ(firstIndexAfter(series, 5), 0);
    EXPECT_EQ(firstIndexAfter(series, 20), 3);
    EXPECT_EQ(firstIndexAfter(series, 30), 4);  // none: the point count
    EXPECT_EQ(lastIndexBefore(series, 35), 3);
    EXPECT_EQ(lastIndexBefore(series, 20), 0);
    EXPECT_EQ(lastIndexBefore(series, 10), -1);  // none
}

TEST(NnPeriod, APeriodOfOnePointHasNoValue) {
    const TTrend series = seriesAt({10, 20, 30});
    // Only the point at 20 s lies inside 15 to 25. Widening the end to 35 adds the one at 30 s,
    // and two points are enough.
    EXPECT_FALSE(selectPeriod(series, spanBetween(15, 25)).hasValues());
    EXPECT_TRUE(selectPeriod(series, spanBetween(15, 35)).hasValues());
}
