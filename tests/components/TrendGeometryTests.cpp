/*
 * Puts in-memory series and time and value windows through TrendGeometry and compares the pixels
 * that come out. Most tests fill a TrendState, whose values member points at the series, so the
 * series is declared before the geometry and outlives it. The geometry turns that state and a
 * picture size into data shapes, scale marks and a cursor position, while the two static searches
 * work on a series alone. Read counts from the fixture bound the cost of a search and of a
 * drawing, so a change that scans the whole series fails here even when its picture is right.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "TrendFixture.h"
#include "components/TrendGeometry.h"

namespace zazudi::components {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The two expected indices differ when t falls exactly on a sample: walkStart wants the last
// sample strictly before t, atOrBefore accepts the one at t.
struct SearchCase {
    std::string name;
    double t;
    int walkStart;
    int atOrBefore;
};

class TrendSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(TrendSearchTest, FindsTheSampleBySearch) {
    const SearchCase& c = GetParam();
    // Times 1 to 5 sit at indices 0 to 4, so an expected index is the sample's time less one. The
    // values play no part in a search.
    const test::VectorTrend values({1, 2, 3, 4, 5}, {0, 0, 0, 0, 0});
    EXPECT_EQ(TrendGeometry::walkStart(values, c.t), c.walkStart);
    EXPECT_EQ(TrendGeometry::sampleAtOrBefore(values, c.t), c.atOrBefore);
}

// For 2.5 both searches give index 1, the sample at time 2. For 3.0 walkStart stays at index 1
// while sampleAtOrBefore gives 2. With nothing before t, as for 0.5, the answer is held at 0; past
// the end it is the last index, 4.
INSTANTIATE_TEST_SUITE_P(Times, TrendSearchTest,
                         ::testing::Values(SearchCase{"BeforeTheFirst", 0.5, 0, 0}, SearchCase{"OnTheFirst", 1.0, 0, 0},
                                           SearchCase{"BetweenSamples", 2.5, 1, 1}, SearchCase{"OnASample", 3.0, 1, 2},
                                           SearchCase{"AfterTheLast", 10.0, 4, 4}),
                         [](const auto& info) { return info.param.name; });

// An empty series also gives 0, which is no valid index there, so a caller has to look at count()
// before it reads that sample.
TEST(TrendGeometryTest, SearchesWithoutSamples) {
    const test::VectorTrend none({}, {});
    EXPECT_EQ(TrendGeometry::walkStart(none, 1.0), 0);
    EXPECT_EQ(TrendGeometry::sampleAtOrBefore(none, 1.0), 0);
}

// A drag redraws per mouse move; each drawing must find the window's start without reading the
// times of every sample before it.
TEST(TrendGeometryTest, WindowStartOfALongSeriesReadsFewTimes) {
    const test::VectorTrend values = test::evenTrend(1000000, 0.0, 1.0, 1.0);
    EXPECT_EQ(TrendGeometry::walkStart(values, 900000.5), 900000);
    // Halving a range of 1,000,000 takes 20 steps, since 2^20 is 1,048,576; the limit leaves one
    // read more.
    EXPECT_LE(values.timeReads, 21);
    // The counter is mutable, so it can be reset on a const series. Without the reset the second
    // limit would also count the reads of the first search.
    values.timeReads = 0;
    EXPECT_EQ(TrendGeometry::sampleAtOrBefore(values, 999999.0), 999999);
    EXPECT_LE(values.timeReads, 21);
}

// The walk over the window reads the samples in it, not those before.
TEST(TrendGeometryTest, DrawingTheLastHourOfADayReadsTheHourOnly) {
    // 100,000 samples spread over one day put 100000 / 24 = 4166 of them in the last hour. The
    // limit below is then 4166 * 2 + 100 = 8432 reads: two for each sample drawn and some for the
    // search.
    const test::VectorTrend values = test::evenTrend(100000, 0.0, 1.0 / 100000, 1.0);
    TrendState state;
    state.values = &values;
    state.viewStart = 23.0 / 24.0;
    state.viewEnd = 1.0;
    state.viewMin = 0.0;
    state.viewMax = 2.0;
    // Shapes must come out, or the low read count would prove nothing.
    EXPECT_FALSE(TrendGeometry(state, 640, 175).shapes().empty());
    EXPECT_LT(values.timeReads, 100000 / 24 * 2 + 100);
}

// The shapes are compared as a whole list, so their order and the direction of each segment count
// too.
struct ShapesCase {
    std::string name;
    std::vector<double> times;
    std::vector<double> values;
    TrendState::TGraphStyle style;
    std::vector<TrendShape> shapes;
};

class TrendShapesTest : public ::testing::TestWithParam<ShapesCase> {};

// A 292 x 175 picture: plot (40, 0, 292, 145); the window 0..252 days over 0..145 gives one pixel
// per day and per unit: X(t) = 40 + trunc(t + 0.5), Y(v) = 145 + trunc(0.5 - v).
TEST_P(TrendShapesTest, WalksTheSeries) {
    const ShapesCase& c = GetParam();
    const test::VectorTrend values(c.times, c.values);
    TrendState state;
    state.values = &values;
    state.viewStart = 0.0;
    state.viewEnd = 252.0;
    state.viewMin = 0.0;
    state.viewMax = 145.0;
    state.style = c.style;
    EXPECT_EQ(TrendGeometry(state, 292, 175).shapes(), c.shapes);
}

constexpr auto kLine = TrendState::gsLine;
constexpr auto kBar = TrendState::gsBar;
using S = TrendShape;

INSTANTIATE_TEST_SUITE_P(
    Series, TrendShapesTest,
    ::testing::Values(
        ShapesCase{"Segments", {10, 20, 30}, {10, 20, 30}, kLine, {{S::Segment, 50, 136, 60, 126}, {S::Segment, 60, 126, 70, 116}}},
        // Samples within a pixel make one column; the next step starts from the group's last.
        ShapesCase{"CloseSamplesCollapse", {10, 10.2, 10.5, 20}, {5, 40, -3, 7}, kLine,
                   {{S::Column, 50, 148, 50, 106}, {S::Segment, 51, 148, 60, 139}}},
        // A sample between gaps holds its value up to the next sample's time.
        ShapesCase{"NonFiniteValuesAreLeftOut", {10, 20, 30, 40, 50}, {10, kInf, kNaN, 30, 40}, kLine,
                   {{S::Segment, 50, 136, 60, 136}, {S::Segment, 80, 116, 90, 106}}},
        ShapesCase{"LoneSamplesBetweenGaps", {10, 20, 30, 40, 50, 60}, {kNaN, 20, kNaN, 30, 40, kNaN}, kLine,
                   {{S::Segment, 60, 126, 70, 126}, {S::Segment, 80, 116, 90, 106}}},
        ShapesCase{"NonFiniteValuesLeaveTheirGroup", {10, 10.1, 10.2, 20}, {kInf, kNaN, 8, 9}, kLine,
                   {{S::Column, 50, 138, 50, 138}, {S::Segment, 50, 138, 60, 137}}},
        // A time that is not a number neither hangs the walk nor ends it.
        ShapesCase{"TimeNotANumber", {10, kNaN, 30, 40}, {1, 2, 3, 4}, kLine,
                   {{S::Column, 50, 145, 50, 145}, {S::Segment, 70, 143, 80, 142}}},
        ShapesCase{"OneSample", {10}, {10}, kLine, {}},
        ShapesCase{"AllButTheLastBeforeTheWindow", {-30, -20, -10}, {1, 2, 3}, kLine, {}},
        // Bars stand on the zero line, as wide as the gap to the next sample; the last as wide as
        // the gap before it, a lone one up to the window's end.
        ShapesCase{"BarsUpAndDown", {10, 20, 30}, {10, -10, 5}, kBar,
                   {{S::Bar, 50, 145, 60, 136}, {S::Bar, 60, 145, 70, 155}, {S::Bar, 70, 145, 80, 141}}},
        ShapesCase{"OneSampleBar", {10}, {10}, kBar, {{S::Bar, 50, 145, 292, 136}}},
        ShapesCase{"PositiveGroupBarRisesFromZero", {10, 10.2, 10.5}, {3, 8, 5}, kBar, {{S::Column, 50, 145, 50, 138}}},
        ShapesCase{"NegativeGroupBarHangsFromZero", {10, 10.2, 10.5}, {-3, -8, -5}, kBar, {{S::Column, 50, 153, 50, 145}}},
        // The report's integers: every style other than 0 draws bars.
        ShapesCase{"AnyOtherStyleDrawsBars", {10, 20}, {10, 20}, static_cast<TrendState::TGraphStyle>(7),
                   {{S::Bar, 50, 145, 60, 136}, {S::Bar, 60, 145, 70, 126}}}),
    [](const auto& info) { return info.param.name; });

TEST(TrendGeometryTest, WalksFromTheLastSampleBeforeTheWindowToTheFirstAfterIt) {
    const test::VectorTrend values = test::evenTrend(1001, 0.0, 1.0, 1.0);
    TrendState state;
    state.values = &values;
    state.viewStart = 100.0;
    state.viewEnd = 200.0;
    state.viewMin = 0.0;
    state.viewMax = 2.0;
    // The walk starts at sample 99, the last one before the window, so that the line already runs
    // when it enters the plot. A pixel left of the plot's edge at 40 is therefore expected. The
    // window's 100 units over 252 px give 2.52 px for each sample.
    const std::vector<TrendShape> shapes = TrendGeometry(state, 292, 175).shapes();
    // This has to be an ASSERT, as front() and back() below are undefined on an empty list.
    ASSERT_EQ(shapes.size(), 101U);  // 99 -> 100 through 199 -> 200
    EXPECT_EQ(shapes.front().x1, 38);   // 40 + trunc(-2.52 + 0.5)
    EXPECT_EQ(shapes.back().x2, 292);
}

struct NoDataCase {
    std::string name;
    double viewStart;
    double viewEnd;
    double viewMin;
    double viewMax;
    int width;
    int height;
};

class TrendNoDataTest : public ::testing::TestWithParam<NoDataCase> {};

TEST_P(TrendNoDataTest, DrawsNeitherScalesNorData) {
    const NoDataCase& c = GetParam();
    const test::VectorTrend values({0, 1, 2}, {0, 1, 2});
    TrendState state;
    state.values = &values;
    state.viewStart = c.viewStart;
    state.viewEnd = c.viewEnd;
    state.viewMin = c.viewMin;
    state.viewMax = c.viewMax;
    // The selection lies inside the 0 to 2 time window that several cases use, so there the
    // missing cursor comes from the bad value window or size and not from the selected time.
    state.selectedTime = 1.0;
    const TrendGeometry geometry(state, c.width, c.height);
    EXPECT_TRUE(geometry.shapes().empty());
    EXPECT_TRUE(geometry.valueMarks(18).empty());
    EXPECT_TRUE(geometry.timeMarks(54).empty());
    EXPECT_FALSE(geometry.cursorX());
}

// One bad bound or size is enough to suppress shapes, both scales and the cursor together. A
// picture 175 high has a plot of 145, so 30 px go to the space below it and a height of 25 leaves
// no plot at all.
INSTANTIATE_TEST_SUITE_P(
    Windows, TrendNoDataTest,
    ::testing::Values(NoDataCase{"NewChartsEmptyTimeWindow", 0, 0, -1, 1, 292, 175},
                      NoDataCase{"InvertedValueWindow", 0, 2, 1, -1, 292, 175},
                      NoDataCase{"InfiniteValueWindow", 0, 2, -1, kInf, 292, 175},
                      NoDataCase{"NaNTimeWindow", kNaN, 2, -1, 1, 292, 175},
                      NoDataCase{"PictureTooLow", 0, 2, -1, 1, 292, 25}),
    [](const auto& info) { return info.param.name; });

// No series is set on the state here: the marks follow from the window and the picture size alone,
// and shapes() has to cope with the missing source by returning nothing.
TEST(TrendGeometryTest, ScalesWithoutASource) {
    TrendState state;
    state.viewStart = 0.0;
    state.viewEnd = 1.0;
    state.viewMin = 0.0;
    state.viewMax = 200.0;
    // A 640 x 175 picture: a day over 600 px labelled every 3 hours, 0..200 over 145 px by 50.
    const TrendGeometry geometry(state, 640, 175);
    // Over 600 px, marks 2 hours apart would stand 50 px from each other, less than the 54 passed
    // in; 3 hours give 75 px. The eight marks run from hour 0 to hour 21, without one at the day's
    // end.
    const std::vector<ScaleMark> times = geometry.timeMarks(54);
    ASSERT_EQ(times.size(), 8U);
    EXPECT_EQ(times[1].pixel, 115);  // 40 + 600 / 8
    EXPECT_NEAR(times[7].value, 21.0 / 24.0, 1e-12);
    const std::vector<ScaleMark> values = geometry.valueMarks(18);
    ASSERT_EQ(values.size(), 5U);
    EXPECT_DOUBLE_EQ(values.back().value, 200.0);
    EXPECT_TRUE(geometry.shapes().empty());
}

// A value window narrowed until v + step == v: the label loop ends all the same.
TEST(TrendGeometryTest, MarksOfAWindowBelowTheValuesPrecisionEnd) {
    TrendState state;
    state.viewStart = 0.0;
    state.viewEnd = 1.0;
    // Doubles near 1e17 are 16 apart, so adding a step smaller than 8 gives 1e17 again and a loop
    // that waits for v to pass the window's end would not finish.
    state.viewMin = 1e17;
    state.viewMax = 1e17 + 32;
    EXPECT_LE(TrendGeometry(state, 292, 175).valueMarks(18).size(), 2U);
}

struct CursorCase {
    std::string name;
    double selectedTime;
    std::optional<int> x;
};

class TrendCursorTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(TrendCursorTest, StandsAtTheSelectedTimeInTheWindow) {
    TrendState state;
    state.viewStart = 0.0;
    state.viewEnd = 252.0;
    state.selectedTime = GetParam().selectedTime;
    EXPECT_EQ(TrendGeometry(state, 292, 175).cursorX(), GetParam().x);
}

// Both ends of the window belong to it: 0 gives the plot's left edge, 40, and 252 its right edge,
// 292. One day past the end, or a time that is not a number, gives no cursor.
INSTANTIATE_TEST_SUITE_P(Times, TrendCursorTest,
                         ::testing::Values(CursorCase{"Inside", 100.0, 140}, CursorCase{"AtTheStart", 0.0, 40},
                                           CursorCase{"AtTheEnd", 252.0, 292}, CursorCase{"After", 253.0, std::nullopt},
                                           CursorCase{"NaN", kNaN, std::nullopt}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zazudi::components
