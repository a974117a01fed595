#include <gtest/gtest.h>

#include <cmath>

#include "analysis/TAvgGroupTrend.h"
#include "analysis/TTrend.h"
#include "views/TTrendGraphicValues.h"

namespace zazudi::views {
namespace {

// 10 March 2024 09:30:00 in days since 1899-12-30.
constexpr double kOrigin = 45361.0 + 9.5 / 24.0;

analysis::TAvgGroupTrend minutes(int count) {
    analysis::TAvgGroupTrend series;
    series.init(60.0, count);
    return series;
}

TEST(TTrendGraphicValues, PointZeroOfABinnedSeriesIsTheOriginExactly) {
    const analysis::TAvgGroupTrend series = minutes(1440);
    const TTrendGraphicValues values(&series, kOrigin);
    EXPECT_EQ(values.time(0), kOrigin);
}

// Bin i of a one-minute series: the product (60 i) × (1/86400) rounded to double first, then the
// sum.
TEST(TTrendGraphicValues, BinIOfAOneMinuteSeriesLiesIMinutesAfterTheOrigin) {
    const analysis::TAvgGroupTrend series = minutes(1440);
    const TTrendGraphicValues values(&series, kOrigin);
    for (const int bin : {1, 7, 30, 59, 61, 719, 1000, 1439}) {
        SCOPED_TRACE(bin);
        const double days = (60.0 * bin) * (1.0 / 86400.0);
        EXPECT_EQ(values.time(bin), kOrigin + days);
    }
}

TEST(TTrendGraphicValues, PerBeatPointsKeepTheirTimesAndValues) {
    analysis::TTrend series;
    series.add(0.5, 0.81);
    series.add(3600.0, 0.95);
    const TTrendGraphicValues values(&series, kOrigin);
    ASSERT_EQ(values.count(), 2);
    EXPECT_DOUBLE_EQ(values.time(1), kOrigin + 1.0 / 24.0);
    EXPECT_EQ(values.value(0), 0.81);
    EXPECT_EQ(values.value(1), 0.95);
}

// A results update empties and refills the same series: the adapter made before shows the new run.
TEST(TTrendGraphicValues, TheSameAdapterShowsAResultsUpdate) {
    analysis::TAvgGroupTrend series = minutes(60);
    series.add(90.0, 0.4);
    const TTrendGraphicValues values(&series, kOrigin);
    ASSERT_EQ(values.value(1), 0.4);

    series.init(60.0, 120);
    series.add(90.0, 0.5);
    series.add(7000.0, 0.7);
    EXPECT_EQ(values.count(), 120);
    EXPECT_EQ(values.value(1), 0.5);
    EXPECT_EQ(values.value(116), 0.7);
    EXPECT_TRUE(std::isnan(values.value(0)));  // an empty bin: a gap, not an average of 0
}

TEST(TTrendGraphicValues, AMissingSeriesHasNoSamples) {
    const TTrendGraphicValues values(nullptr, kOrigin);
    EXPECT_EQ(values.count(), 0);
}

} // namespace
} // namespace zazudi::views
