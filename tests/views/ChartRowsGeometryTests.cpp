/*
 * Checks how ChartRowsGeometry lays out two columns of charts, squares at the left and strips
 * beside them, whose rows advance by their own heights and so need not line up.
 */
#include <gtest/gtest.h>

#include "views/ChartRowsGeometry.h"

namespace zazudi::views {
namespace {

// A place is given as left, top, width and height.
struct PlaceCase {
    const char* name;
    int squareSide, stripHeight, row, containerWidth;
    ChartPlace square, strip;
};

class ChartRowsGeometryPlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(ChartRowsGeometryPlaces, SquaresAtTheLeftStripsToTwentyPixelsShortOfTheRightEdge) {
    const PlaceCase& c = GetParam();
    const ChartRowsGeometry geometry(c.squareSide, c.stripHeight);
    EXPECT_EQ(geometry.square(c.row), c.square);
    EXPECT_EQ(geometry.strip(c.row, c.containerWidth), c.strip);
}

// A strip starts at the square's side and is as wide as the container less that side and 20: 1000
// - 240 - 20 = 740. For the hidden page 100 - 200 - 20 is negative and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, ChartRowsGeometryPlaces,
    testing::Values(PlaceCase{"PrFirstRow", 200, 200, 0, 800, {0, 0, 200, 200}, {200, 0, 580, 200}},
                    PlaceCase{"PrFourthRow", 200, 200, 3, 800, {0, 600, 200, 200}, {200, 600, 580, 200}},
                    PlaceCase{"QtSecondRow", 240, 180, 1, 1000, {0, 240, 240, 240}, {240, 180, 740, 180}},
                    PlaceCase{"QtRrBelowFourChannels", 240, 180, 4, 1000, {0, 960, 240, 240}, {240, 720, 740, 180}},
                    // A hidden frame's page has hardly any width: the strip is empty, not negative.
                    PlaceCase{"HiddenPage", 200, 200, 0, 100, {0, 0, 200, 200}, {200, 0, 0, 200}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(ChartRowsGeometry, TheContentHoldsTheLowerOfTheTwoColumns) {
    const ChartRowsGeometry qt(240, 180);
    // The arguments are the rows of squares, then of strips: max(1 x 240, 2 x 180) = 360, and
    // below max(4 x 240, 5 x 180) = 960.
    EXPECT_EQ(qt.contentHeight(1, 2), 360);   // one channel: the RR strip below reaches lower
    EXPECT_EQ(qt.contentHeight(4, 5), 960);   // four channels: the plots reach lower
    EXPECT_EQ(qt.contentHeight(0, 0), 0);
}

} // namespace
} // namespace zazudi::views
