#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "analysis/NnPeriod.h"

using namespace zazudi::analysis;

namespace {

TTrend seriesAt(const std::vector<double>& times) {
    TTrend series;
    for (const double t : times) series.add(t, 1.0);
    return series;
}

std::vector<int> selectedIndexes(const TTrend& series, double start, double end) {
    const NnPeriod period = selectPeriod(series, start, end);
    std::vector<int> indexes;
    for (int i = 0; i < period.count; ++i) indexes.push_back(period.index(i));
    return indexes;
}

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

} // namespace

TEST_P(NnPeriodSelection, SelectsThePointsStrictlyInsideThePeriod) {
    const PeriodCase& c = GetParam();
    EXPECT_EQ(selectedIndexes(seriesAt(c.times), c.start, c.end), c.expected);
}

// Times of a recording of 20 hours that starts at 14:00: an awake period from 22:00 to 04:00
// (28800 s to 50400 s) lies inside it, one from 12:00 to 18:00 (79200 s to 14400 s) wraps.
INSTANTIATE_TEST_SUITE_P(
    NnPeriod, NnPeriodSelection,
    testing::Values(
        PeriodCase {"Inside", {10, 20, 30, 40, 50}, 15, 45, {1, 2, 3}},
        PeriodCase {"BoundsAreExclusive", {10, 20, 30, 40, 50}, 20, 40, {2}},
        PeriodCase {"NothingInside", {10, 20, 30, 40, 50}, 21, 29, {}},
        PeriodCase {"BeforeTheFirstPoint", {10, 20, 30}, 0, 5, {}},
        PeriodCase {"AfterTheLastPoint", {10, 20, 30}, 35, 90, {}},
        PeriodCase {"WholeSeries", {10, 20, 30}, 0, 90, {0, 1, 2}},
        PeriodCase {"Wrapped", {10, 20, 30, 40, 50}, 35, 25, {3, 4, 0, 1}},
        PeriodCase {"WrappedNoneAfterTheStart", {3600, 7200, 30000, 60000, 71000}, 79200, 14400, {0, 1}},
        PeriodCase {"WrappedNoneBeforeTheEnd", {20000, 30000, 80000, 81000}, 79200, 14400, {2, 3}},
        PeriodCase {"WrappedOverEveryPoint", {3600, 7200, 10800}, 79200, 14400, {0, 1, 2}},
        PeriodCase {"WrappedOverNoPoint", {20000, 30000}, 79200, 14400, {}},
        PeriodCase {"StartEqualToEnd", {10, 20, 30}, 20, 20, {}},
        PeriodCase {"EmptySeries", {}, 0, 90, {}},
        PeriodCase {"EmptySeriesWrapped", {}, 90, 10, {}}),
    [](const testing::TestParamInfo<PeriodCase>& info) { return info.param.name; });

TEST(NnPeriod, BinarySearchesAnswerNoneOutsideTheSeries) {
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
    EXPECT_FALSE(selectPeriod(series, 15, 25).hasValues());
    EXPECT_TRUE(selectPeriod(series, 15, 35).hasValues());
}
