#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "PlotFixture.h"
#include "components/PlotGeometry.h"
#include "components/PointRaster.h"

namespace zazudi::components {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A 292 x 175 picture: the plot area (40, 0, 292, 145) is 252 pixels wide and 145 high.
constexpr int kWidth = 292;
constexpr int kHeight = 175;
const ChartRect kPlot{40, 0, 292, 145};

PlotState rangeState(double xMin, double xMax, double yMin, double yMax) {
    PlotState state;
    state.xMin = xMin;
    state.xMax = xMax;
    state.yMin = yMin;
    state.yMax = yMax;
    return state;
}

struct UnusableCase {
    std::string name;
    PlotState state;
    int width;
};

class PlotUnusableTest : public ::testing::TestWithParam<UnusableCase> {};

// Non-finite or empty ranges, and an empty plot area, leave the white background: no marks, no
// shapes, and no NaN handed to a pixel conversion.
TEST_P(PlotUnusableTest, DrawsNothing) {
    const PlotGeometry geometry(GetParam().state, GetParam().width, kHeight);
    const VectorPlotValues values({{0, 0}, {0.5, 0.5}});
    EXPECT_FALSE(geometry.usable());
    EXPECT_TRUE(geometry.xMarks(30, 292).empty());
    EXPECT_TRUE(geometry.yMarks(18, 0).empty());
    EXPECT_TRUE(geometry.shapes(values, false).empty());
    EXPECT_TRUE(geometry.shapes(values, true).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, PlotUnusableTest,
    ::testing::Values(UnusableCase{"EmptyX", rangeState(1, 1, -1, 1), kWidth},
                      UnusableCase{"InvertedY", rangeState(-1, 1, 1, -1), kWidth},
                      UnusableCase{"InfiniteX", rangeState(-1, kInf, -1, 1), kWidth},
                      UnusableCase{"NaNY", rangeState(-1, 1, kNaN, 1), kWidth},
                      UnusableCase{"SpanOverflows", rangeState(-1e308, 1e308, -1, 1), kWidth},
                      UnusableCase{"EmptyPlotArea", rangeState(-1, 1, -1, 1), 40}),
    [](const auto& info) { return info.param.name; });

TEST(PlotGeometryTest, LorenzScalesEveryHalfSecond) {
    PlotState state = rangeState(0, 2, 0, 2);
    state.xInterval = state.yInterval = 0.5;
    const PlotGeometry geometry(state, kWidth, kHeight);
    // 126 px per second: a 30-px label fits in one interval of 63 px; the mark at 2 s would stand on
    // the strip's right edge and is not drawn.
    const std::vector<ScaleMark> x = geometry.xMarks(30, 292);
    ASSERT_EQ(x.size(), 4U);
    EXPECT_EQ(x[1].value, 0.5);
    EXPECT_EQ(x[1].pixel, 103);
    // 72.5 px per second: an 18-px label fits in one interval of 36.25 px; y grows upward to the top.
    const std::vector<ScaleMark> y = geometry.yMarks(18, 0);
    ASSERT_EQ(y.size(), 5U);  // 2 s truncates to row 1, still below the top
    EXPECT_EQ(y[0].pixel, 145);
    EXPECT_EQ(y[1].pixel, 110);  // 145 + trunc(-36.25 + 0.5)
}

TEST(PlotGeometryTest, ALabelAsWideAsTheIntervalTakesTwo) {
    PlotState state = rangeState(0, 2, 0, 2);
    state.xInterval = 0.5;
    const std::vector<ScaleMark> x = PlotGeometry(state, kWidth, kHeight).xMarks(63, 292);
    ASSERT_EQ(x.size(), 2U);
    EXPECT_EQ(x[1].value, 1.0);
}

std::vector<TrendShape> shapesOf(std::vector<std::pair<double, double>> points, bool bars) {
    const VectorPlotValues values(std::move(points));
    // 252 px over 2 units: 126 px per unit; 145 px over 2 units: 72.5 px per unit.
    return PlotGeometry(rangeState(0, 2, -1, 1), kWidth, kHeight).shapes(values, bars);
}

TrendShape segment(int x1, int y1, int x2, int y2) { return {TrendShape::Segment, x1, y1, x2, y2}; }
TrendShape column(int x, int lo, int hi) { return {TrendShape::Column, x, lo, x, hi}; }
TrendShape bar(int x1, int y1, int x2, int y2) { return {TrendShape::Bar, x1, y1, x2, y2}; }

struct WalkCase {
    std::string name;
    std::vector<std::pair<double, double>> points;
    bool bars;
    std::vector<TrendShape> shapes;
};

class PlotWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(PlotWalkTest, Shapes) { EXPECT_EQ(shapesOf(GetParam().points, GetParam().bars), GetParam().shapes); }

// X(x) = 40 + trunc(126 x + 0.5); Y(y) = 145 + trunc(-72.5 (y + 1) + 0.5), so Y(0) = 73 and Y(1) = 1
// (the truncation toward zero).
INSTANTIATE_TEST_SUITE_P(
    Walks, PlotWalkTest,
    ::testing::Values(
        WalkCase{"Segments", {{0, 0}, {1, 1}, {2, 0}}, false, {segment(40, 73, 166, 1), segment(166, 1, 292, 73)}},
        WalkCase{"AllButTheLastLeftOfTheRange", {{-3, 0}, {-2, 1}, {-1, 0}}, false, {}},
        WalkCase{"StartsAtTheLastPointBeforeTheRange", {{-3, 0}, {-1, 0}, {1, 1}}, false, {segment(-85, 73, 166, 1)}},
        WalkCase{"PointAtTheMaximumEndsTheLastSegment", {{1, 0}, {2, 1}, {3, 0}}, false, {segment(166, 73, 292, 1)}},
        WalkCase{"RunWithinAPixelIsOneColumn", {{1, 0}, {1.001, 1}, {1.002, -1}, {1.003, 0.5}}, false,
                 {column(166, 145, 1)}},
        // A missing value leaves a gap: no segment reaches it.
        WalkCase{"NonFiniteValueLeavesAGap", {{0, 0}, {0.5, kNaN}, {1, 1}, {2, 0}}, false, {segment(166, 1, 292, 73)}},
        WalkCase{"OnlyNonFinite", {{kNaN, 0}, {kInf, 1}}, false, {}},
        WalkCase{"BarsStandOnZeroAndTheLastHasNone", {{0, 1}, {1, -1}, {2, 0.5}}, true,
                 {bar(40, 73, 166, 1), bar(166, 73, 292, 145)}},
        WalkCase{"CollapsedBarsReachFromZero", {{1, 0.5}, {1.001, 1}}, true, {column(166, 73, 1)}}),
    [](const auto& info) { return info.param.name; });

TEST(PlotWalkTest, ManyPointsGiveShapesBoundedByTheWidth) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 100000; ++i) points.emplace_back(i * 2.0 / 100000, (i % 7) / 7.0);
    EXPECT_LE(shapesOf(points, false).size(), 253U);
}

// A report widens the strips to its font: the curve's zero and its x stay where the scales put them.
TEST(PlotWalkTest, TheCurveFollowsStripsFittedToAFont) {
    PlotState state = rangeState(0, 2, 0, 1);
    state.leftStripWidth = 70;
    state.bottomStripHeight = 45;
    const PlotGeometry geometry(state, kWidth, kHeight);
    const VectorPlotValues values({{0, 0}, {2, 0}});
    const std::vector<TrendShape> shapes = geometry.shapes(values, false);
    ASSERT_EQ(shapes.size(), 1U);
    EXPECT_EQ(shapes[0].x1, geometry.mapping().x(0.0));
    EXPECT_EQ(shapes[0].x1, 70);
    EXPECT_EQ(shapes[0].y1, geometry.mapping().y(0.0));
    EXPECT_EQ(shapes[0].y1, kHeight - 45);
}

std::vector<PixelPoint> rasterOf(PointRaster& raster, std::vector<std::pair<double, double>> points) {
    const VectorPlotValues values(std::move(points));
    const PlotGeometry geometry(rangeState(0, 2, 0, 2), kWidth, kHeight);
    return raster.rasterize(values, geometry.xAxis(), geometry.yAxis(), kPlot);
}

TEST(PointRasterTest, ManyPointsOnOnePixelSetItOnce) {
    PointRaster raster;
    std::vector<std::pair<double, double>> points(1000, {0.8, 0.8});
    points.emplace_back(0.801, 0.801);  // within the same pixel
    points.emplace_back(1.0, 1.0);
    EXPECT_EQ(rasterOf(raster, points), (std::vector<PixelPoint>{{141, 88}, {166, 73}}));
}

TEST(PointRasterTest, PointsOutsideThePlotOrNotFiniteAreDropped) {
    PointRaster raster;
    // Column 252 (x = 2) lies one past the area, as does row 145 (y = 2.02); y = 2 itself truncates
    // toward zero into row 144, x = -0.001 into column 0. (0, 0) is the bottom-left cell.
    EXPECT_EQ(rasterOf(raster, {{2, 1}, {1, 2.02}, {-0.1, 1}, {1, -0.01}, {kNaN, 1}, {1, kInf}, {0, 0}, {1, 2},
                                {-0.001, 1}}),
              (std::vector<PixelPoint>{{40, 145}, {166, 1}, {40, 73}}));
}

// The grid is kept between drawings: a second drawing must not see the first one's pixels.
TEST(PointRasterTest, ReuseStartsFromAClearGrid) {
    PointRaster raster;
    rasterOf(raster, {{0.5, 0.5}, {1, 1}});
    EXPECT_EQ(rasterOf(raster, {{1, 1}}), (std::vector<PixelPoint>{{166, 73}}));
    const VectorPlotValues values({{0.5, 0.5}});
    const PlotGeometry geometry(rangeState(0, 2, 0, 2), kWidth, kHeight);
    const ChartRect smaller{40, 0, 100, 50};
    EXPECT_TRUE(raster.rasterize(values, geometry.xAxis(), geometry.yAxis(), smaller).empty());
}

} // namespace
} // namespace zazudi::components
