#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "PlotFixture.h"
#include "components/Plot3DGeometry.h"

namespace zazudi::components {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 24 hourly rows of three columns, as the HRV view's spectra: x 0..0.5, heights 0..0.005.
GridPlot3DValues hourlyRows(double height) {
    return GridPlot3DValues({0.0, 0.25, 0.5}, std::vector<std::vector<double>>(24, {0.0, height, 0.0}));
}

Plot3DState spectrumState(const Plot3DValues& values) {
    Plot3DState state;
    state.values = &values;
    state.xMin = 0;
    state.xMax = 0.5;
    state.yMin = 0;
    state.yMax = 1;
    state.zMin = 0;
    state.zMax = 0.005;
    state.xInterval = 0.05;
    state.yInterval = 1.0 / 24;
    state.zInterval = 0.001;
    return state;
}

// A 600 x 400 paint area: plot (40, 0, 600, 370).
const ChartRect kPlot{40, 0, 600, 370};

struct AreaCase {
    std::string name;
    ChartRect plot;
    bool usable;
};

class Plot3DAreaTest : public ::testing::TestWithParam<AreaCase> {};

// The depth axis takes 200 pixels each way: the plot area must exceed them.
TEST_P(Plot3DAreaTest, NeedsMoreThanTheDepth) {
    const GridPlot3DValues values = hourlyRows(0.004);
    const Plot3DGeometry geometry(spectrumState(values), GetParam().plot);
    EXPECT_EQ(geometry.usable(), GetParam().usable);
    EXPECT_EQ(geometry.rows(values, false).empty(), !GetParam().usable);
    EXPECT_EQ(geometry.heightMarks(18).empty(), !GetParam().usable);
    EXPECT_EQ(geometry.xMarks(40, 380).empty(), !GetParam().usable);
}

INSTANTIATE_TEST_SUITE_P(Areas, Plot3DAreaTest,
                         ::testing::Values(AreaCase{"Exactly200High", {40, 0, 600, 200}, false},
                                           AreaCase{"Exactly200Wide", {40, 0, 240, 370}, false},
                                           AreaCase{"Just201", {40, 0, 241, 201}, true},
                                           AreaCase{"Roomy", kPlot, true}),
                         [](const auto& info) { return info.param.name; });

TEST(Plot3DGeometryTest, NoSourceOrUnusableRangeDrawsNothing) {
    const GridPlot3DValues values = hourlyRows(0.004);
    Plot3DState state = spectrumState(values);
    state.values = nullptr;
    EXPECT_FALSE(Plot3DGeometry(state, kPlot).usable());
    state = spectrumState(values);
    state.zMax = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(Plot3DGeometry(state, kPlot).usable());
    state = spectrumState(values);
    state.yMin = state.yMax = 1;
    EXPECT_FALSE(Plot3DGeometry(state, kPlot).usable());
    state = spectrumState(values);
    state.xMin = kNaN;
    EXPECT_FALSE(Plot3DGeometry(state, kPlot).usable());
}

TEST(Plot3DGeometryTest, TwentyFourRowsStandFromTheBackTowardTheFront) {
    const GridPlot3DValues values = hourlyRows(0.004);
    const std::vector<Plot3DRow> rows = Plot3DGeometry(spectrumState(values), kPlot).rows(values, false);
    ASSERT_EQ(rows.size(), 24U);
    // Row 0 starts 200 px right of the front corner (40, 370) and 200 px up; row 23 trunc(23 x 200 / 24)
    // = 191 px less, 9 px right and up of it.
    ASSERT_EQ(rows[0].curves.size(), 1U);
    EXPECT_EQ(rows[0].curves[0].front(), (PixelPoint{240, 170}));
    EXPECT_EQ(rows[23].curves[0].front(), (PixelPoint{49, 361}));
    // The rows span the plot width less the depth: x 0.5 at the right edge less the offset.
    EXPECT_EQ(rows[23].curves[0].back(), (PixelPoint{409, 361}));
    // Colour 0: the back row is the 180 grey, the front row nearly black.
    EXPECT_EQ(rows[0].colour, 0xB4B4B4);
    EXPECT_EQ(rows[23].colour, 0x070707);
    // Heights over the plot height less the depth: 0.004 of 0.005 on 170 px.
    EXPECT_EQ(rows[23].curves[0][1].y, 361 - 135);
}

TEST(Plot3DGeometryTest, ConnectorsReachTheNextRowOneStepForward) {
    const GridPlot3DValues values = hourlyRows(0.004);
    const std::vector<Plot3DRow> rows = Plot3DGeometry(spectrumState(values), kPlot).rows(values, false);
    ASSERT_EQ(rows[0].connectors.size(), 3U);
    // From row 0's first column (240, 170), moved by (-200/24, +200/24) and truncated.
    EXPECT_EQ(rows[0].connectors[0], (TrendShape{TrendShape::Segment, 240, 170, 231, 178}));
    EXPECT_TRUE(rows[23].connectors.empty());
}

TEST(Plot3DGeometryTest, NonFiniteHeightsBreakTheCurveAndSkipTheBar) {
    const GridPlot3DValues values({0.0, 0.1, 0.2, 0.3}, {{0.001, kNaN, 0.002, 0.003}, {0.001, 0.001, kNaN, 0.001}});
    const Plot3DGeometry geometry(spectrumState(values), kPlot);
    const std::vector<Plot3DRow> lines = geometry.rows(values, false);
    ASSERT_EQ(lines.size(), 2U);
    ASSERT_EQ(lines[0].curves.size(), 2U);
    EXPECT_EQ(lines[0].curves[0].size(), 1U);
    EXPECT_EQ(lines[0].curves[1].size(), 2U);
    // Row 0's columns 0 and 3 meet finite heights in row 1; column 2 meets a NaN.
    EXPECT_EQ(lines[0].connectors.size(), 2U);
    const std::vector<Plot3DRow> bars = geometry.rows(values, true);
    EXPECT_EQ(bars[0].bars.size(), 2U);  // columns 0 and 2; column 1 is NaN, the last gets none
    EXPECT_EQ(bars[1].bars.size(), 2U);
    EXPECT_TRUE(bars[0].curves.empty());
}

TEST(Plot3DGeometryTest, BarsStandOnTheRowsBase) {
    const GridPlot3DValues values = hourlyRows(0.004);
    const std::vector<Plot3DRow> rows = Plot3DGeometry(spectrumState(values), kPlot).rows(values, true);
    ASSERT_EQ(rows[23].bars.size(), 2U);
    EXPECT_EQ(rows[23].bars[1], (TrendShape{TrendShape::Bar, 229, 361, 409, 226}));
}

TEST(Plot3DGeometryTest, ScalesAcrossTheBox) {
    const GridPlot3DValues values = hourlyRows(0.004);
    const Plot3DGeometry geometry(spectrumState(values), kPlot);
    // Heights over 370 px: 0.001 is 74 px, above an 18-px label.
    const std::vector<Plot3DMark> heights = geometry.heightMarks(18);
    ASSERT_EQ(heights.size(), 6U);  // 0 to 0.005, the last truncated toward zero onto row 1
    EXPECT_EQ(heights[1].line, (std::vector<PixelPoint>{{30, 297}, {40, 297}, {240, 97}, {600, 97}}));
    EXPECT_EQ(heights[1].label, (PixelPoint{0, 288}));
    // x over 360 px: 0.05 is 36 px; a 40-px label takes two intervals.
    const std::vector<Plot3DMark> xs = geometry.xMarks(40, 382);
    ASSERT_GE(xs.size(), 2U);
    EXPECT_NEAR(xs[1].value, 0.1, 1e-12);
    EXPECT_EQ(xs[1].line, (std::vector<PixelPoint>{{112, 380}, {112, 370}, {312, 170}, {312, 0}}));
    EXPECT_EQ(xs[1].label, (PixelPoint{92, 382}));
    // Depth over 200 px: one hour is 8.33 px, an 18-px label takes three; the back mark first.
    const std::vector<Plot3DMark> depths = geometry.depthMarks(18);
    ASSERT_EQ(depths.size(), 9U);  // 0, 3, ... 24 hours, the last on the front edge
    EXPECT_EQ(depths[0].line, (std::vector<PixelPoint>{{600, 170}, {240, 170}, {240, 0}}));
    EXPECT_EQ(depths[8].line, (std::vector<PixelPoint>{{600, 370}, {40, 370}, {40, 0}}));
    EXPECT_EQ(depths[8].label, (PixelPoint{400, 352}));  // on the front edge, above it
}

// The spectrum ends at 0.5 Hz on the floor's front edge, the depth short of the plot's right side:
// the marks stop there, where 0.55, 0.60 and 0.65 labelled the empty floor beyond it.
TEST(Plot3DGeometryTest, FrequencyMarksStopAtTheMaximum) {
    const GridPlot3DValues values = hourlyRows(0.004);
    for (const int labelWidth : {10, 40}) {
        SCOPED_TRACE(labelWidth);
        const std::vector<Plot3DMark> xs = Plot3DGeometry(spectrumState(values), kPlot).xMarks(labelWidth, 382);
        ASSERT_FALSE(xs.empty());
        for (const Plot3DMark& mark : xs) EXPECT_LE(mark.value, 0.5 + 1e-9);
        EXPECT_NEAR(xs.back().value, 0.5, 1e-9);
    }
}

// A depth of its own, as the report gives one (40 mm of the view, wider than high): rows, connectors
// and scales step right by the across depth and up by the upward one.
TEST(Plot3DGeometryTest, AnUnevenDepthStepsAcrossAndUpByItsOwnParts) {
    const GridPlot3DValues values = hourlyRows(0.004);
    Plot3DState state = spectrumState(values);
    state.depthX = 300;
    state.depthY = 120;
    const Plot3DGeometry geometry(state, kPlot);
    const std::vector<Plot3DRow> rows = geometry.rows(values, false);
    ASSERT_EQ(rows.size(), 24U);
    // Row 0 at the back: 300 right of the front corner (40, 370), 120 up; row 23 trunc(23 x 300 / 24)
    // = 287 and trunc(23 x 120 / 24) = 115 of that back toward the front.
    EXPECT_EQ(rows[0].curves[0].front(), (PixelPoint{340, 250}));
    EXPECT_EQ(rows[23].curves[0].front(), (PixelPoint{53, 365}));
    EXPECT_EQ(rows[23].curves[0].back(), (PixelPoint{313, 365}));
    EXPECT_EQ(rows[0].connectors[0], (TrendShape{TrendShape::Segment, 340, 250, 327, 255}));
    const std::vector<Plot3DMark> heights = geometry.heightMarks(18);
    ASSERT_GE(heights.size(), 2U);
    EXPECT_EQ(heights[1].line, (std::vector<PixelPoint>{{30, 297}, {40, 297}, {340, 177}, {600, 177}}));
    const std::vector<Plot3DMark> depths = geometry.depthMarks(18);
    ASSERT_GE(depths.size(), 2U);
    EXPECT_EQ(depths.front().line, (std::vector<PixelPoint>{{600, 250}, {340, 250}, {340, 0}}));
    EXPECT_EQ(depths.back().line, (std::vector<PixelPoint>{{600, 370}, {40, 370}, {40, 0}}));
    EXPECT_EQ(depths.back().label, (PixelPoint{300, 352}));
}

} // namespace
} // namespace zazudi::components

namespace zazudi::components {
namespace {

// The hour labels of the depth scale for recordings of some hours, drawn with labels 30 pixels wide
// and 14 high in a 600 x 400 picture: the labels of the back rows started on the floor's right edge,
// past the picture's edge, and were left out (a one-hour study showed one of its two hours). The
// rows are the recording's hours, from its start: a study begun at 20:14 labels 20:14, 21:14 ...,
// where whole clock hours gave one label (21:00) to a one-hour study.
struct DepthCase {
    std::string name;
    double startHour;
    int hours;
    int labelEvery;  // hours between labels: every hour while the depth has room
};

class Plot3DDepthLabelTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(Plot3DDepthLabelTest, EveryLabelStandsInsideThePictureApartFromTheNext) {
    constexpr int kLabelWidth = 30;
    constexpr int kLabelHeight = 14;
    const DepthCase& c = GetParam();
    const GridPlot3DValues values = hourlyRows(0.004);
    Plot3DState state = spectrumState(values);
    state.yMin = c.startHour / 24.0;
    state.yMax = (c.startHour + c.hours) / 24.0;
    const Plot3DGeometry geometry(state, kPlot, kLabelWidth);
    const std::vector<Plot3DMark> marks = geometry.depthMarks(kLabelHeight);
    ASSERT_EQ(static_cast<int>(marks.size()), c.hours / c.labelEvery + 1);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(marks[i].value * 24, c.startHour + static_cast<double>(i) * c.labelEvery, 1e-9);
        EXPECT_GE(marks[i].label.x, kPlot.left);
        EXPECT_LE(marks[i].label.x + kLabelWidth, kPlot.right);
        EXPECT_GE(marks[i].label.y, 0);
        // Above the floor's front edge, clear of the x labels below it.
        EXPECT_LE(marks[i].label.y + kLabelHeight, kPlot.bottom);
        if (i > 0) {
            EXPECT_GE(marks[i].label.y - marks[i - 1].label.y, kLabelHeight);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, Plot3DDepthLabelTest,
                         ::testing::Values(DepthCase{"OneHour", 0.0, 1, 1}, DepthCase{"SixHours", 0.0, 6, 1},
                                           DepthCase{"ADay", 0.0, 24, 2}, DepthCase{"TwoDays", 0.0, 48, 4},
                                           DepthCase{"OneHourFrom2014", 20.0 + 14.0 / 60, 1, 1},
                                           DepthCase{"ADayFrom0930", 9.5, 24, 2}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zazudi::components
