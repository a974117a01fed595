/*
 * Checks the geometry of a chart panel: the box left for the picture below the title, the split of
 * that picture into plot and scale strips, and what a pointer position means there. The layout is
 * built from the picture's size alone, and plot area, strips, cursors and shading all follow from
 * it. Most tests use 292 x 175, the size of the NewChart box, 296 - 4 by 195 - 20.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "components/ChartPanelLayout.h"

namespace zazudi::components {
namespace {

struct PaintBoxCase {
    std::string name;
    int panelWidth;
    int panelHeight;
    int bevelWidth;
    int borderWidth;
    ChartRect box;
};

class ChartPaintBoxTest : public ::testing::TestWithParam<PaintBoxCase> {};

TEST_P(ChartPaintBoxTest, LiesBelowTheTitleWithEqualSideMargins) {
    const PaintBoxCase& c = GetParam();
    EXPECT_EQ(ChartPanelLayout::paintBox(c.panelWidth, c.panelHeight, c.bevelWidth, c.borderWidth), c.box);
}

// The top stays at 20 and the bottom 5 above the panel's lower edge; only the side margins grow
// with bevel and border, here from 4 to 9. A 10 x 10 panel is laid out as 50 x 50, which gives 50
// - 4 = 46 and 50 - 5 = 45.
INSTANTIATE_TEST_SUITE_P(
    Panels, ChartPaintBoxTest,
    ::testing::Values(PaintBoxCase{"NewChart", 300, 200, 1, 0, {4, 20, 296, 195}},
                      PaintBoxCase{"WiderBevelAndBorder", 300, 200, 2, 3, {9, 20, 291, 195}},
                      PaintBoxCase{"TinyPanelCountsAs50", 10, 10, 1, 0, {4, 20, 46, 45}},
                      PaintBoxCase{"Wide", 1200, 300, 1, 0, {4, 20, 1196, 295}}),
    [](const auto& info) { return info.param.name; });

// The scales take 40 pixels at the left and 30 at the bottom. The 40 x 30 corner where they would
// meet belongs to neither strip.
TEST(ChartPanelLayoutTest, AreasOfTheNewChartsPicture) {
    const ChartPanelLayout layout(292, 175);
    EXPECT_EQ(layout.plotArea(), (ChartRect{40, 0, 292, 145}));
    EXPECT_EQ(layout.leftStrip(), (ChartRect{0, 0, 40, 145}));
    EXPECT_EQ(layout.bottomStrip(), (ChartRect{40, 145, 292, 175}));
}

struct PointCase {
    std::string name;
    int x;
    int y;
    // Not the opposite of insidePlot: on the plot's edge both are false.
    bool outsidePlot;
    bool insidePlot;  // strictly
    ChartCursor cursor;     // Ctrl up
    ChartCursor ctrlCursor;
};

class ChartPointTest : public ::testing::TestWithParam<PointCase> {};

// Plot area (40, 0, 292, 145) of a 292 x 175 picture.
TEST_P(ChartPointTest, PlacesThePointer) {
    const PointCase& c = GetParam();
    const ChartPanelLayout layout(292, 175);
    EXPECT_EQ(layout.outsidePlot(c.x, c.y), c.outsidePlot);
    EXPECT_EQ(layout.plotArea().containsStrictly(c.x, c.y), c.insidePlot);
    EXPECT_EQ(layout.cursorAt(c.x, c.y, false), c.cursor);
    EXPECT_EQ(layout.cursorAt(c.x, c.y, true), c.ctrlCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ChartPointTest,
    ::testing::Values(
        PointCase{"InsidePlot", 100, 50, false, true, ChartCursor::Default, ChartCursor::Default},
        // The edge belongs to the plot for a press but selects nothing when clicked, and the strips'
        // inclusive bounds reach it.
        PointCase{"OnPlotLeftEdge", 40, 50, false, false, ChartCursor::Pan, ChartCursor::Zoom},
        PointCase{"OnePixelLeftOfPlot", 39, 50, true, false, ChartCursor::Pan, ChartCursor::Zoom},
        PointCase{"OnPlotBottomEdge", 100, 145, false, false, ChartCursor::Pan, ChartCursor::Zoom},
        PointCase{"InBottomStrip", 100, 160, true, false, ChartCursor::Pan, ChartCursor::Zoom},
        // Below the left strip, left of the bottom strip: neither.
        PointCase{"CornerBelowLeftStrip", 10, 170, true, false, ChartCursor::Default, ChartCursor::Default}),
    [](const auto& info) { return info.param.name; });

// The shading steps by 2 pixels and by 2 in each colour byte. The left strip's last line is at 19
// * 2 = 38 with 0xFD - 38 = 0xD7; the bottom strip's is at 175 - 28 = 147 with 0xFD - 28 = 0xE1.
TEST(ChartPanelLayoutTest, ShadesTwentyColumnsAndFifteenRows) {
    const ChartPanelLayout layout(292, 175);
    const std::vector<ChartShadeLine> lines = layout.stripShading();
    ASSERT_EQ(lines.size(), 35U);
    EXPECT_EQ(lines[0], (ChartShadeLine{0, 0, 0, 144, 0xFDFDFD}));
    EXPECT_EQ(lines[1], (ChartShadeLine{2, 0, 2, 144, 0xFBFBFB}));
    EXPECT_EQ(lines[19], (ChartShadeLine{38, 0, 38, 144, 0xD7D7D7}));
    // The bottom strip starts again from the lightest, its first line at the picture's bottom edge.
    EXPECT_EQ(lines[20], (ChartShadeLine{40, 175, 291, 175, 0xFDFDFD}));
    EXPECT_EQ(lines[34], (ChartShadeLine{40, 147, 291, 147, 0xE1E1E1}));
}

// The bottom scale's 30 pixels do not fit into 25, which puts the plot's bottom at -5. It counts
// as empty although it is still 2 pixels wide.
TEST(ChartPanelLayoutTest, PictureTooLowForItsScalesHasNoShading) {
    const ChartPanelLayout layout(42, 25);
    EXPECT_TRUE(layout.plotArea().empty());
    EXPECT_TRUE(layout.stripShading().empty());
}

} // namespace
} // namespace zazudi::components
