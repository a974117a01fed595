/*
 * Checks the arithmetic behind the chart scales: histogram bins, mark steps and positions, labels,
 * the rows of the 3D plot and the widening of value windows. For a scale, a step is first chosen
 * from the label size and the pixels per unit, and scaleMarks then walks an axis with it until a
 * pixel limit. The tables lean on values where floating point misbehaves, such as quotients just
 * under a whole number, overflows, infinities and NaN, because a wrong answer there would lose
 * bins or keep a loop running.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "components/ChartScale.h"

namespace zazudi::components {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct BinCase {
    std::string name;
    double minValue;
    double maxValue;
    double binSize;
    int bins;
};

class HistogramBinCountTest : public ::testing::TestWithParam<BinCase> {};

// The count is range / binSize cut to a whole number, without rounding the quotient to a double
// first. The double nearest 0.1 is slightly above 0.1, so 1 / 0.1 stays just under 10 and gives 9
// bins; 0.25 is exact, so 2 / 0.25 keeps all 8.
TEST_P(HistogramBinCountTest, CountsInExtendedPrecision) {
    const BinCase& c = GetParam();
    EXPECT_EQ(HistogramBinning(c.minValue, c.maxValue, c.binSize).binCount(), c.bins);
}

// These guard the edges of every real chart; a binning without bins counts nothing at all.
TEST_P(HistogramBinCountTest, MaximumIsNotCountedAndJustBelowMinimumIsBinZero) {
    const BinCase& c = GetParam();
    const HistogramBinning binning(c.minValue, c.maxValue, c.binSize);
    if (binning.binCount() == 0) {
        for (const double value : {c.minValue, c.maxValue, std::nextafter(c.minValue, -kInf), 0.5, kNaN}) {
            EXPECT_EQ(binning.binOf(value), -1) << value;
        }
        // The checks below need at least one bin: the width would divide by a count of 0.
        return;
    }
    EXPECT_EQ(binning.binOf(c.maxValue), -1);
    EXPECT_EQ(binning.binOf(std::nextafter(c.maxValue, -kInf)), binning.binCount() - 1);
    EXPECT_EQ(binning.binOf(c.minValue), 0);
    // The bin number is cut toward zero, so a value less than one bin below the minimum, between
    // -1 and 0, still lands in bin 0. From a whole bin below on it is refused.
    EXPECT_EQ(binning.binOf(std::nextafter(c.minValue, -kInf)), 0);
    // The width follows from the count, not from the size asked for: the defaults ask for 0.1 and
    // get 1 / 9 = 0.111.
    const double binWidth = (c.maxValue - c.minValue) / binning.binCount();
    EXPECT_EQ(binning.binOf(c.minValue - binWidth * 1.01), -1);
    EXPECT_EQ(binning.binOf(kNaN), -1);
    EXPECT_EQ(binning.binOf(kInf), -1);
    EXPECT_EQ(binning.binOf(-kInf), -1);
}

// CountAtIntMaximum is the largest count an int can hold and is still taken. 1 / 1e-12 is beyond
// it and gives no bins rather than a wrapped number.
INSTANTIATE_TEST_SUITE_P(
    Ranges, HistogramBinCountTest,
    ::testing::Values(BinCase{"Defaults0To1By0_1LoseOneBin", 0.0, 1.0, 0.1, 9},
                      BinCase{"Rr0To2By0_01", 0.0, 2.0, 0.01, 199},
                      BinCase{"St4By0_3", -2.5, 2.5, 0.3, 16},
                      BinCase{"Range0To0_3By0_01", 0.0, 0.3, 0.01, 29},
                      BinCase{"SuccessiveDifferences", -0.25, 0.25, 0.01, 49},
                      BinCase{"WholeBinSizesKeepEveryBin", 0.0, 2.0, 0.25, 8},
                      BinCase{"BinLargerThanRange", 0.0, 1.0, 2.0, 0},
                      BinCase{"ZeroBinSize", 0.0, 1.0, 0.0, 0},
                      BinCase{"NegativeBinSize", 0.0, 1.0, -0.1, 0},
                      BinCase{"NaNBinSize", 0.0, 1.0, kNaN, 0},
                      BinCase{"CountBeyondAnInt", 0.0, 1.0, 1e-12, 0},
                      BinCase{"CountAtIntMaximum", 0.0, 2147483647.0, 1.0, 2147483647},
                      BinCase{"InfiniteMaximum", 0.0, kInf, 1.0, 0},
                      BinCase{"InvertedRange", 1.0, 0.0, 0.1, 0}),
    [](const auto& info) { return info.param.name; });

TEST(HistogramBinningTest, RrBinsAre2Over199Wide) {
    const HistogramBinning binning(0.0, 2.0, 0.01);
    EXPECT_EQ(binning.binOf(2.0 / 199 * 0.999), 0);
    EXPECT_EQ(binning.binOf(2.0 / 199 * 1.001), 1);
    EXPECT_EQ(binning.binOf(0.8), 79);  // 0.8 x 99.5 = 79.6
}

struct SplitCase {
    std::string name;
    double x;
    double mantissa;
    int exponent;
};

class SplitMantissaExponentTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitMantissaExponentTest, Splits) {
    const SplitCase& c = GetParam();
    // No case expects -1 for either result, so an output left unwritten fails.
    double mantissa = -1.0;
    int exponent = -1;
    splitMantissaExponent(c.x, mantissa, exponent);
    // Infinity needs the exact comparison: infinity minus infinity is NaN, which lies within no
    // tolerance.
    if (std::isfinite(c.mantissa))
        EXPECT_NEAR(mantissa, c.mantissa, 1e-12 * std::fabs(c.mantissa));
    else
        EXPECT_EQ(mantissa, c.mantissa);
    EXPECT_EQ(exponent, c.exponent);
}

INSTANTIATE_TEST_SUITE_P(Values, SplitMantissaExponentTest,
                         ::testing::Values(SplitCase{"Zero", 0.0, 0.0, 0}, SplitCase{"TwoHundredFifty", 250.0, 2.5, 2},
                                           SplitCase{"FourHundredths", 0.04, 4.0, -2},
                                           SplitCase{"NegativeKeepsSign", -250.0, -2.5, 2},
                                           SplitCase{"AlreadyInRange", 7.0, 7.0, 0},
                                           SplitCase{"Largest", std::numeric_limits<double>::max(),
                                                     std::numeric_limits<double>::max() / 1e308, 308},
                                           SplitCase{"InfinityReturnsAtOnce", kInf, kInf, 0}),
                         [](const auto& info) { return info.param.name; });

// The smallest positive double is about 4.94e-324, while 1e-324 rounds to zero. Dividing by a
// single power of ten would therefore divide by zero, so the test pins the exponent and only the
// range of the mantissa.
TEST(SplitMantissaExponentTest, DenormalEnds) {
    double mantissa = 0.0;
    int exponent = 0;
    splitMantissaExponent(std::numeric_limits<double>::denorm_min(), mantissa, exponent);
    EXPECT_GE(mantissa, 1.0);
    EXPECT_LT(mantissa, 10.0);
    EXPECT_EQ(exponent, -324);
}

TEST(SplitMantissaExponentTest, NaNReturnsAtOnce) {
    double mantissa = 0.0;
    // Starts at 5 to show that the exponent is written even when there is nothing to split.
    int exponent = 5;
    splitMantissaExponent(kNaN, mantissa, exponent);
    EXPECT_TRUE(std::isnan(mantissa));
    EXPECT_EQ(exponent, 0);
}

// Leaves the pixels out, so that a test can compare the values of a whole scale at once.
std::vector<double> valuesOf(const std::vector<ScaleMark>& marks) {
    std::vector<double> values;
    for (const ScaleMark& mark : marks) values.push_back(mark.value);
    return values;
}

TEST(ChartScaleTest, HistogramMarksEvery0_3On292PixelsOver0To2) {
    const double pixelsPerUnit = 292.0 / 2.0;
    // At 146 pixels per unit 0.2 takes 29.2 pixels, less than the 30 of a label, and 0.3 takes
    // 43.8, so the step is three times the base of 0.1.
    const ScaleStep step = markStep(30.0, pixelsPerUnit, 0.1);
    EXPECT_DOUBLE_EQ(step.step, 0.30000000000000004);  // 3 x 0.1
    // The axis is given as its starting pixel, the value there and the pixels per unit. The last
    // mark is 1.8, as 2.1 would stand at pixel 307, past the limit of 292.
    const std::vector<ScaleMark> marks = scaleMarks({0, 0.0, pixelsPerUnit}, step.step, 292);
    ASSERT_EQ(marks.size(), 7U);
    EXPECT_DOUBLE_EQ(marks[0].value, 0.0);
    EXPECT_EQ(marks[0].pixel, 0);
    EXPECT_EQ(marks[1].pixel, 44);  // 43.8 rounded
    EXPECT_NEAR(marks[6].value, 1.8, 1e-12);
}

struct FirstMarkCase {
    std::string name;
    double minimum;
    double step;
    double first;
};

class FirstMarkTest : public ::testing::TestWithParam<FirstMarkCase> {};

TEST_P(FirstMarkTest, IsTheFirstMultipleAtOrAboveTheMinimum) {
    const FirstMarkCase& c = GetParam();
    const std::vector<ScaleMark> marks = scaleMarks({0, c.minimum, 10.0}, c.step, 1000);
    ASSERT_FALSE(marks.empty());
    EXPECT_DOUBLE_EQ(marks.front().value, c.first);
}

INSTANTIATE_TEST_SUITE_P(Minimums, FirstMarkTest,
                         ::testing::Values(FirstMarkCase{"NegativeMinimum", -2.3, 0.5, -2.0},
                                           FirstMarkCase{"PositiveMinimum", 0.3, 0.5, 0.5},
                                           FirstMarkCase{"OnAMultiple", -2.0, 0.5, -2.0}),
                         [](const auto& info) { return info.param.name; });

TEST(ChartScaleTest, TrendValueScale0To200On145PixelsBy50) {
    const double pixelsPerUnit = 145.0 / 200.0;
    // A step of 50 takes 36.25 pixels, enough for a label of 18.
    const ScaleStep step = trendValueStep(18.0, pixelsPerUnit);
    EXPECT_DOUBLE_EQ(step.interval, 50.0);
    EXPECT_DOUBLE_EQ(step.step, 50.0);
    // The vertical axis grows upward from the plot's bottom at 145; labels stop at the top, 0.
    const std::vector<ScaleMark> marks = scaleMarks({145, 0.0, -pixelsPerUnit}, step.step, 0);
    EXPECT_EQ(valuesOf(marks), (std::vector<double>{0, 50, 100, 150, 200}));
    EXPECT_EQ(marks[3].pixel, 37);    // 145 + trunc(-108.75 + 0.5)
    EXPECT_EQ(marks.back().pixel, 1);  // truncated toward zero, a pixel nearer the bottom
}

// The scale is in pixels per day, so steps are fractions of a day. Two hours would take 50 pixels,
// less than a label of 54; three take 75. The interval stays at one hour while the labels stand at
// every third.
TEST(ChartScaleTest, TrendDayOn600PixelsIsLabelledEvery3Hours) {
    const ScaleStep step = trendTimeStep(54.0, 600.0);
    EXPECT_DOUBLE_EQ(step.interval * 86400.0, 3600.0);
    EXPECT_NEAR(step.step * 24.0, 3.0, 1e-12);
}

TEST(ChartScaleTest, TrendShortWindowTakesTheFirstBaseNotBelowALabel) {
    // 10 minutes on 600 px: a label plus 10 px is 64 s, so steps of 300 s.
    const ScaleStep step = trendTimeStep(54.0, 600.0 * 144.0);
    EXPECT_DOUBLE_EQ(step.interval * 86400.0, 300.0);
    EXPECT_DOUBLE_EQ(step.step * 86400.0, 300.0);
}

struct NoScaleCase {
    std::string name;
    double labelSize;
    double pixelsPerUnit;
};

class NoScaleTest : public ::testing::TestWithParam<NoScaleCase> {};

// The three step functions must refuse the same inputs. A step is found by relating the label size
// to the scale, and with a zero, negative or NaN scale no step would ever be wide enough.
TEST_P(NoScaleTest, GivesNoStep) {
    const NoScaleCase& c = GetParam();
    EXPECT_FALSE(markStep(c.labelSize, c.pixelsPerUnit, 0.1).usable());
    EXPECT_FALSE(trendValueStep(c.labelSize, c.pixelsPerUnit).usable());
    EXPECT_FALSE(trendTimeStep(c.labelSize, c.pixelsPerUnit).usable());
}

INSTANTIATE_TEST_SUITE_P(Scales, NoScaleTest,
                         ::testing::Values(NoScaleCase{"ZeroScale", 18.0, 0.0}, NoScaleCase{"NegativeScale", 18.0, -1.0},
                                           NoScaleCase{"InfiniteScale", 18.0, kInf}, NoScaleCase{"NaNScale", 18.0, kNaN},
                                           NoScaleCase{"NaNLabel", kNaN, 1.0},
                                           // An infinite window gives a zero scale, hence no step.
                                           NoScaleCase{"ScaleOfAnInfiniteWindow", 18.0, 145.0 / kInf}),
                         [](const auto& info) { return info.param.name; });

// The last case has finite, ascending ends, yet their difference overflows to infinity, so the
// span has to be finite as well.
TEST(ChartScaleTest, UsableWindowNeedsFiniteAscendingEnds) {
    EXPECT_TRUE(usableWindow(-1.0, 1.0));
    EXPECT_FALSE(usableWindow(1.0, 1.0));
    EXPECT_FALSE(usableWindow(1.0, -1.0));
    EXPECT_FALSE(usableWindow(-kInf, 1.0));
    EXPECT_FALSE(usableWindow(0.0, kNaN));
    EXPECT_FALSE(usableWindow(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()));
}

TEST(ChartScaleTest, MarkLoopEndsWhenTheStepNoLongerMovesTheValue) {
    // A window narrowed until v + step == v: the step vanishes beside the value.
    const double v = 1e17;
    // Doubles near 1e17 are 16 apart, so adding 1 gives the same value again. The pixel would stay
    // at 0, never pass 600, and the loop would not end by its limit.
    const std::vector<ScaleMark> marks = scaleMarks({0, v, 1e3}, 1.0, 600);
    EXPECT_EQ(marks.size(), 1U);
}

// No int exceeds this limit, so it can never stop the loop. The end has to come from the pixels
// reaching their saturation, and at one pixel per unit the marks are a million pixels apart until
// then.
TEST(ChartScaleTest, MarkLoopEndsBeyondTheSaturatedPixels) {
    const std::vector<ScaleMark> marks =
        scaleMarks({0, 0.0, 1.0}, 1e6, std::numeric_limits<int>::max());
    EXPECT_LE(marks.size(), static_cast<std::size_t>(AxisMap::kPixelLimit / 1000000 + 1));
}

struct PixelCase {
    std::string name;
    double value;
    int pixel;
};

class AxisPixelTest : public ::testing::TestWithParam<PixelCase> {};

// The axis starts at pixel 145 and has a negative scale, like a chart's value axis. The offset is
// limited before it is added to 145, so a huge value gives the same pixel as infinity.
TEST_P(AxisPixelTest, TruncatesTowardZeroAndSaturates) {
    const AxisMap vertical{145, 0.0, -145.0 / 200.0};
    EXPECT_EQ(vertical.pixel(GetParam().value), GetParam().pixel);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AxisPixelTest,
    ::testing::Values(PixelCase{"Bottom", 0.0, 145}, PixelCase{"Top", 200.0, 1},  // -144.5 truncates to -144
                      PixelCase{"HugeValue", 1e300, 145 - AxisMap::kPixelLimit},
                      PixelCase{"HugeNegative", -1e300, AxisMap::kPixelLimit},
                      PixelCase{"Infinite", kInf, 145 - AxisMap::kPixelLimit},
                      PixelCase{"NaN", kNaN, -AxisMap::kPixelLimit}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zazudi::components

namespace zazudi::components {
namespace {

struct LabelCase {
    std::string name;
    std::string pattern;
    double value;
    std::string label;
    // Cases that leave this out keep the point; only GivenDecimalComma sets another.
    std::string decimalSeparator = ".";  // of the forms the label is given
};

class ScaleLabelTest : public ::testing::TestWithParam<LabelCase> {};

// The pattern is written with a point whatever the separator is; the forms passed in decide what
// the label shows. They are built here, so the result does not hang on the machine's locale.
TEST_P(ScaleLabelTest, FollowsThePatternsForm) {
    platform::FormatSettings forms;
    forms.decimalSeparator = GetParam().decimalSeparator;
    EXPECT_EQ(scaleLabel(GetParam().pattern, GetParam().value, forms), GetParam().label);
}

// 1.25 is exact in binary, so "1.3" shows that a half is rounded away from zero. A time pattern
// reads the value as days: the whole day of 1.75 is dropped and 0.75 of a day is 18:00.
INSTANTIATE_TEST_SUITE_P(Patterns, ScaleLabelTest,
                         ::testing::Values(LabelCase{"NumberPattern", "0.0", 1.25, "1.3"},
                                           LabelCase{"TimePatternGivesTimeOfDay", "hh:mm", 1.75, "18:00"},
                                           LabelCase{"ThreeDecimals", "0.000", 0.004, "0.004"},
                                           LabelCase{"GivenDecimalComma", "0.0", 1.25, "1,3", ","}),
                         [](const auto& info) { return info.param.name; });

TEST(Plot3DRowsTest, TwentyFourRowsPutTheLastAt191) {
    const Plot3DRows rows(24, 200.0);
    EXPECT_EQ(rows.offset(0), 0);
    EXPECT_EQ(rows.offset(1), 8);
    EXPECT_EQ(rows.offset(23), 191);
}

// With no rows there is no spacing to divide out, and any row asked for, here 5, sits at 0.
TEST(Plot3DRowsTest, NoRowsGiveNoOffset) {
    EXPECT_EQ(Plot3DRows(0, 200.0).offset(5), 0);
}

struct TintCase {
    std::string name;
    TColor colour;
    int row;
    TColor expected;
};

class Plot3DTintTest : public ::testing::TestWithParam<TintCase> {};

// Each colour byte is tinted on its own, to the byte plus 180 but at most 240, and then moves back
// toward the colour by row / 24. The low byte is red, so 0x0000FF becomes 0xB4B4F0 in the back
// row.
TEST_P(Plot3DTintTest, GoesFromTheTintTowardTheColour) {
    EXPECT_EQ(Plot3DRows(24, 200.0).colour(GetParam().colour, GetParam().row), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Plot3DTintTest,
    ::testing::Values(TintCase{"BlackBackRowIsLightGrey", 0x000000, 0, 0xB4B4B4},      // 0 + 180
                      TintCase{"BrightBytesTintTo240", 0x0000FF, 0, 0xB4B4F0},         // red 255 tints to 240
                      TintCase{"DarkByteBelow60", 0x3B3B3B, 0, 0xEFEFEF},              // 59 + 180
                      TintCase{"ByteOf60TintsTo240", 0x3C3C3C, 0, 0xF0F0F0},
                      TintCase{"HalfwayToBlack", 0x000000, 12, 0x5A5A5A},              // 180 - 90
                      TintCase{"LastRowStopsShortOfTheColour", 0x000000, 23, 0x070707}),  // trunc(180 / 24)
    [](const auto& info) { return info.param.name; });

// Shared by the two window suites below, which give the same inputs but differ in what they expect
// at the top edge and for far-off values.
struct WindowCase {
    const char* name;
    ValueWindow window;
    double step;
    double lowest;
    double highest;
    ValueWindow expected;
};

class WindowIncludingTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowIncludingTest, WidensByWholeStepsToTheValues) {
    const WindowCase& c = GetParam();
    const ValueWindow window = windowIncluding(c.window, c.step, c.lowest, c.highest);
    EXPECT_NEAR(window.minimum, c.expected.minimum, 1e-12);
    EXPECT_NEAR(window.maximum, c.expected.maximum, 1e-12);
}

// Each edge moves by whole steps from where it was, and only as far as needed: with steps of 0.5,
// -5.7 lies 6.4 steps under -2.5, so 7 are taken, to -6.0. An excess of 1e-13 is treated as
// rounding and adds nothing. Without a finite value, a usable step or a usable window, the window
// comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowIncludingTest,
    ::testing::Values(
        WindowCase{"ValuesInsideKeepTheWindow", {-2.5, 2.5}, 0.1, -1.2, 2.5, {-2.5, 2.5}},
        WindowCase{"DeepStDepression", {-2.5, 2.5}, 0.1, -5.7, 1.0, {-5.7, 2.5}},
        WindowCase{"BetweenStepsGoesToTheNextStep", {-2.5, 2.5}, 0.5, -5.7, 3.1, {-6.0, 3.5}},
        WindowCase{"NegativeValuesUnderAZeroBasedWindow", {0.0, 2.0}, 0.1, -0.35, 1.0, {-0.4, 2.0}},
        WindowCase{"ARoundingBeyondTheEdgeAddsNoStep", {0.0, 2.0}, 0.1, 0.0, 2.0 + 1e-13, {0.0, 2.0}},
        WindowCase{"NoFiniteValues", {-2.5, 2.5}, 0.1, kNaN, kInf, {-2.5, 2.5}},
        WindowCase{"UnusableStep", {-2.5, 2.5}, 0.0, -5.7, 9.0, {-2.5, 2.5}},
        WindowCase{"UnusableWindow", {0.0, 0.0}, 0.1, -5.7, 9.0, {0.0, 0.0}}),
    [](const auto& info) { return std::string(info.param.name); });

class HistogramWindowTest : public ::testing::TestWithParam<WindowCase> {};

// A histogram does not count its maximum, so a value on or above the top edge needs one step more
// than in the suite above: 2.5 leads to 2.6 and 3.3 to 3.4. The minimum is counted, so the lower
// edge stops at -5.7 itself. The reach keeps a single wild value from stretching the window
// without end: 95 stops at 2.5 + 10 = 12.5.
TEST_P(HistogramWindowTest, TakesInTheValuesWithinItsReach) {
    const WindowCase& c = GetParam();
    const ValueWindow window = histogramWindowIncluding(c.window, c.step, c.lowest, c.highest);
    EXPECT_NEAR(window.minimum, c.expected.minimum, 1e-9);
    EXPECT_NEAR(window.maximum, c.expected.maximum, 1e-9);
}

// The ST histogram's -2.5 .. 2.5 mm with its 0.1 mm scale step: it reaches 10 mm beyond either edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistogramWindowTest,
    ::testing::Values(WindowCase{"ValuesInsideKeepTheWindow", {-2.5, 2.5}, 0.1, -1.2, 2.4, {-2.5, 2.5}},
                      WindowCase{"DeepStDepression", {-2.5, 2.5}, 0.1, -5.7, 1.0, {-5.7, 2.5}},
                      WindowCase{"AValueOnTheTopEdgeGetsABin", {-2.5, 2.5}, 0.1, 0.0, 2.5, {-2.5, 2.6}},
                      WindowCase{"AboveTheTopEdge", {-2.5, 2.5}, 0.1, 0.0, 3.3, {-2.5, 3.4}},
                      WindowCase{"AWildValueStopsAtTheReach", {-2.5, 2.5}, 0.1, -80.0, 95.0, {-12.5, 12.5}},
                      WindowCase{"NoFiniteValues", {-2.5, 2.5}, 0.1, kNaN, kInf, {-2.5, 2.5}},
                      WindowCase{"UnusableStep", {-2.5, 2.5}, 0.0, -5.7, 9.0, {-2.5, 2.5}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::components
