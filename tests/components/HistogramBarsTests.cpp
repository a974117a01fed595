/*
 * Checks the layout of a histogram: histogramBars turns counts and a chart size into pixel
 * positions, and histogramBarColour shades a bar by its share of the largest count. The expected
 * values pin down integer truncation, so a change to rounding shows up here.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "components/HistogramBars.h"

namespace zazudi::components {
namespace {

struct BarColourCase {
    std::string name;
    TColor colour;
    int n;
    int largest;
    TColor expected;
};

class HistogramBarColourTest : public ::testing::TestWithParam<BarColourCase> {};

// Each colour byte starts at half its value and gains the rest in proportion to the count: 0x80
// gives 64 at no count and 64 + 64 = 128 at the largest. In the huge case 0xFF gives 127 + 127 =
// 254.
TEST_P(HistogramBarColourTest, GoesFromHalfToFullIntensity) {
    const BarColourCase& c = GetParam();
    EXPECT_EQ(histogramBarColour(c.colour, c.n, c.largest), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, HistogramBarColourTest,
    ::testing::Values(BarColourCase{"TallestHasTheColour", 0x808000, 7, 7, 0x808000},
                      BarColourCase{"NoCountIsHalf", 0x808000, 0, 7, 0x404000},
                      BarColourCase{"HalfwayPerByte", 0xFF8001, 1, 2, 0xBF6000},  // blue 127 + 64, green 64 + 32, red 0 + 0
                      BarColourCase{"HugeCountsDoNotOverflow", 0xFFFFFF, std::numeric_limits<int>::max() - 1,
                                    std::numeric_limits<int>::max(), 0xFEFEFE}),
    [](const auto& info) { return info.param.name; });

// The empty first bin yields no bar but keeps its 100 pixels, so the first bar starts at 100.
TEST(HistogramBarsTest, LargestCountOfOneReachesHalfTheChart) {
    const std::vector<HistogramBar> bars = histogramBars({0, 1, 1}, 0x808080, 300, 155);
    ASSERT_EQ(bars.size(), 2U);
    EXPECT_EQ(bars[0].left, 100);
    EXPECT_EQ(bars[0].right, 200);
    EXPECT_EQ(bars[0].height, 77);  // 155 / 2, truncated
    EXPECT_EQ(bars[1].right, 300);
}

TEST(HistogramBarsTest, TallestStopsOneCountShortOfTheTop) {
    const std::vector<HistogramBar> bars = histogramBars({3, 1}, 0, 292, 155);
    ASSERT_EQ(bars.size(), 2U);
    EXPECT_EQ(bars[0].height, 116);  // 3 x 155 / 4
    EXPECT_EQ(bars[1].height, 38);
    EXPECT_EQ(bars[0].right, 146);
}

TEST(HistogramBarsTest, NoBarsWithoutCountsOrRoom) {
    EXPECT_TRUE(histogramBars({}, 0, 300, 155).empty());
    EXPECT_TRUE(histogramBars({0, 0}, 0, 300, 155).empty());
    EXPECT_TRUE(histogramBars({1}, 0, 0, 155).empty());
    EXPECT_TRUE(histogramBars({1}, 0, 300, 0).empty());
}

// 600 bins in 300 pixels get half a pixel each, so half of them end up without a width.
TEST(HistogramBarsTest, BinsNarrowerThanAPixelAreLeftOut) {
    const std::vector<HistogramBar> bars = histogramBars(std::vector<int>(600, 1), 0, 300, 155);
    EXPECT_EQ(bars.size(), 300U);
}

} // namespace
} // namespace zazudi::components
