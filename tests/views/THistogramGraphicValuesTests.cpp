#include <gtest/gtest.h>

#include <cmath>

#include "analysis/TAvgGroupTrend.h"
#include "analysis/TTrend.h"
#include "views/THistogramGraphicValues.h"

namespace zazudi::views {
namespace {

TEST(THistogramGraphicValues, CountsTheValuesWithoutTheirTimes) {
    analysis::TTrend series;
    series.add(10.0, 0.8);
    series.add(11.0, 1.2);
    const THistogramGraphicValues values(&series);
    ASSERT_EQ(values.count(), 2);
    EXPECT_EQ(values.value(0), 0.8);
    EXPECT_EQ(values.value(1), 1.2);

    series.reset();  // a results update that found one beat
    series.add(3.0, 0.6);
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.value(0), 0.6);
}

// A minute without beats has no average RR to count: not a number, which falls into no bin.
TEST(THistogramGraphicValues, AnEmptyBinIsNoValue) {
    analysis::TAvgGroupTrend series;
    series.init(60.0, 2);
    series.add(70.0, 0.9);
    const THistogramGraphicValues values(&series);
    ASSERT_EQ(values.count(), 2);
    EXPECT_TRUE(std::isnan(values.value(0)));
    EXPECT_EQ(values.value(1), 0.9);
}

TEST(THistogramGraphicValues, AMissingSeriesHasNoValues) {
    const THistogramGraphicValues values(nullptr);
    EXPECT_EQ(values.count(), 0);
}

} // namespace
} // namespace zazudi::views
