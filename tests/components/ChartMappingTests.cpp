/*
 * Checks how ChartMapping turns values into pixels of a plot rectangle, turns columns back into
 * values, and tells when a window or plot cannot carry a scale. One table sends values through
 * both axes, including ones off the window, infinite and NaN; another builds mappings that must
 * come out unusable. The value axis runs upward from the plot's bottom, so larger values get
 * smaller pixels.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "components/ChartMapping.h"

namespace zazudi::components {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr ChartRect kPlot{40, 0, 292, 145};

struct MapCase {
    std::string name;
    double x;
    double y;
    int px;
    int py;
};

class ChartMappingTest : public ::testing::TestWithParam<MapCase> {};

// x 0..2 over 252 px, y 0..200 over 145 px.
TEST_P(ChartMappingTest, TruncatesTowardZeroFromTheEdges) {
    const MapCase& c = GetParam();
    const ChartMapping mapping(kPlot, 0.0, 2.0, 0.0, 200.0);
    ASSERT_TRUE(mapping.usable());
    EXPECT_EQ(mapping.x(c.x), c.px);
    EXPECT_EQ(mapping.y(c.y), c.py);
}

// The scales are 126 pixels per unit across and 0.725 upward. Values off the window are not
// clipped to the plot: -1 gives 40 + trunc(-125.5) = -85. Infinity saturates instead of
// overflowing an int, and NaN gets one fixed pixel on both axes.
INSTANTIATE_TEST_SUITE_P(
    Values, ChartMappingTest,
    ::testing::Values(MapCase{"Origin", 0.0, 0.0, 40, 145},
                      MapCase{"FarEnds", 2.0, 200.0, 292, 1},  // -144.5 truncates to -144
                      MapCase{"Middle", 1.0, 100.0, 166, 73},  // -72.5 + 0.5 = -72
                      MapCase{"BelowTheWindow", -1.0, -100.0, -85, 218},
                      MapCase{"Infinite", kInf, kInf, AxisMap::kPixelLimit, 145 - AxisMap::kPixelLimit},
                      MapCase{"NaN", kNaN, kNaN, -AxisMap::kPixelLimit, -AxisMap::kPixelLimit}),
    [](const auto& info) { return info.param.name; });

// The way back has no half-pixel shift: (166 - 40) / 252 is exactly 0.5.
TEST(ChartMappingTest, ColumnsMapBackToValues) {
    const ChartMapping mapping(kPlot, 0.0, 1.0, -1.0, 1.0);
    EXPECT_DOUBLE_EQ(mapping.xAt(40), 0.0);
    EXPECT_DOUBLE_EQ(mapping.xAt(292), 1.0);
    EXPECT_DOUBLE_EQ(mapping.xAt(166), 0.5);
}

struct UsableCase {
    std::string name;
    ChartRect plot;
    double xMin;
    double xMax;
    double yMin;
    double yMax;
};

class UnusableMappingTest : public ::testing::TestWithParam<UsableCase> {};

TEST_P(UnusableMappingTest, DrawsNothing) {
    const UsableCase& c = GetParam();
    EXPECT_FALSE(ChartMapping(c.plot, c.xMin, c.xMax, c.yMin, c.yMax).usable());
}

// Finite, ascending ends are not enough: in SpanOverflows the difference of the ends is infinite,
// and in PixelsPerUnitOverflow 252 / 1e-320 exceeds the largest double.
INSTANTIATE_TEST_SUITE_P(
    Windows, UnusableMappingTest,
    ::testing::Values(UsableCase{"EmptyTimeWindow", kPlot, 0.0, 0.0, -1.0, 1.0},
                      UsableCase{"InvertedValueWindow", kPlot, 0.0, 1.0, 1.0, -1.0},
                      UsableCase{"InfiniteValueWindow", kPlot, 0.0, 1.0, -kInf, 1.0},
                      UsableCase{"NaNWindow", kPlot, kNaN, 1.0, -1.0, 1.0},
                      UsableCase{"SpanOverflows", kPlot, 0.0, 1.0, -std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::max()},
                      UsableCase{"PixelsPerUnitOverflow", kPlot, 0.0, 1e-320, -1.0, 1.0},
                      UsableCase{"EmptyPlot", ChartRect{40, 0, 40, 145}, 0.0, 1.0, -1.0, 1.0},
                      UsableCase{"PlotTooLow", ChartRect{40, 0, 292, -5}, 0.0, 1.0, -1.0, 1.0}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zazudi::components
