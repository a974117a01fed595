/*
 * Checks how a series of intervals becomes plot points: x is interval i and y the one before it,
 * so 0.79 after 0.81 gives (0.79, 0.81).
 */
#include <gtest/gtest.h>

#include "analysis/TTrend.h"
#include "views/TLorenzPlotGraphicValues.h"

namespace zazudi::views {
namespace {

TEST(TLorenzPlotGraphicValues, PairsEachIntervalWithTheOneBeforeAndStartsOnTheXAxis) {
    analysis::TTrend nn;
    const double intervals[] = {0.81, 0.79, 0.92};
    for (int i = 0; i < 3; ++i) nn.add(10.0 * i, intervals[i]);
    const TLorenzPlotGraphicValues values(&nn);
    ASSERT_EQ(values.count(), 3);
    EXPECT_EQ(values.x(0), 0.81);
    // The first interval has none before it, so its y is 0.
    EXPECT_EQ(values.y(0), 0.0);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(values.x(i), intervals[i]);
        EXPECT_EQ(values.y(i), intervals[i - 1]);
    }
}

TEST(TLorenzPlotGraphicValues, OneIntervalIsOnePointAndNoSeriesNone) {
    analysis::TTrend nn;
    nn.add(1.0, 0.75);
    EXPECT_EQ(TLorenzPlotGraphicValues(&nn).count(), 1);
    EXPECT_EQ(TLorenzPlotGraphicValues(nullptr).count(), 0);
    // An index before the first point gives 0 too.
    EXPECT_EQ(TLorenzPlotGraphicValues(&nn).y(-1), 0.0);
}

} // namespace
} // namespace zazudi::views
