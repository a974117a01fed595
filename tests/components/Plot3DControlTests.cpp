/*
 * Checks what Plot3DControl starts with, which calls trigger its redraw callback, and how a drag
 * on the scale strips changes the ranges. The tests drive the control through its setters and
 * mouse calls, count callbacks where redrawing matters, and read the outcome from state(). A drag
 * needs the picture size and ranges set first, because pixel distances are turned into shares of
 * them.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "PlotFixture.h"
#include "components/Plot3DControl.h"

namespace zazudi::components {
namespace {

// A 292 x 175 picture: the plot area (40, 0, 292, 145) right of the 40-pixel scale strip and above
// the 30-pixel one.
constexpr int kWidth = 292;
constexpr int kHeight = 175;

TEST(Plot3DControlTest, StartsAsTheViewsExpect) {
    const Plot3DControl control({});
    const Plot3DState& s = control.state();
    EXPECT_EQ(std::vector<double>({s.xMin, s.xMax, s.yMin, s.yMax, s.zMin, s.zMax}),
              std::vector<double>({-1, 1, -1, 1, -1, 1}));
    EXPECT_EQ(std::vector<double>({s.xInterval, s.yInterval, s.zInterval}), std::vector<double>({1, 1, 1}));
    // Three patterns of "0.0" run together, compared in one go.
    EXPECT_EQ(s.xNumberFormat + s.yNumberFormat + s.zNumberFormat, "0.00.00.0");
    EXPECT_EQ(s.style, Plot3DState::gsLine);
    EXPECT_EQ(s.interaction, Plot3DState::giPan);
}

TEST(Plot3DControlTest, StoringSettersDoNotRedraw) {
    int redraws = 0;
    Plot3DControl control([&] { ++redraws; });
    control.setXValueLimits(0, 0.5);
    control.setYValueLimits(0, 1);
    control.setZValueLimits(0, 0.005);
    control.setScaleInterval(0.05, 1.0 / 24, 0.001);
    control.setNumberFormat("0.00", "hh:mm", "0.000");
    control.setInteraction(Plot3DState::giZoom);
    control.clear();
    control.normalize();
    // Colour 0 and the empty title cause no redraw on a fresh control, while the different colour
    // and title further down do.
    control.setColor(0);
    control.setTitle("");
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(control.state().zMax, 0.005);
    EXPECT_EQ(control.state().yNumberFormat, "hh:mm");
    // A source without rows or columns is enough here: handing it over counts as a redraw whatever
    // it holds.
    const GridPlot3DValues values({}, {});
    control.setValues(&values);
    control.setStyle(Plot3DState::gsBar);
    control.setColor(0x0000FF);
    control.setTitle("Espectro");
    EXPECT_EQ(redraws, 4);
}

struct DragCase {
    std::string name;
    // The rows use 1 for zooming and 0 for panning.
    int interaction;
    int pressX, pressY, moveX, moveY;
    double xMin, xMax, zMin, zMax;
};

class Plot3DDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(Plot3DDragTest, MovesOnlyTheFarEnds) {
    const DragCase& c = GetParam();
    int redraws = 0;
    Plot3DControl control([&] { ++redraws; });
    control.setPictureSize(kWidth, kHeight);
    control.setXValueLimits(0, 0.5);
    control.setZValueLimits(0, 0.005);
    control.setInteraction(c.interaction);
    ASSERT_TRUE(control.mouseDown(MouseButton::Left, c.pressX, c.pressY));
    control.mouseMove(c.moveX, c.moveY);
    const Plot3DState& s = control.state();
    EXPECT_DOUBLE_EQ(s.xMin, c.xMin);
    EXPECT_DOUBLE_EQ(s.xMax, c.xMax);
    EXPECT_DOUBLE_EQ(s.zMin, c.zMin);
    EXPECT_DOUBLE_EQ(s.zMax, c.zMax);
    EXPECT_EQ(s.yMin, -1);  // the depth range never moves
    EXPECT_EQ(redraws, 1);  // a pan redraws too
}

// Distances are shares of the whole picture, not of the plot area. Ten pixels right of 292 take
// 0.5 x 10 / 292, about 0.017, off xMax, leaving about 0.483, while xMin stays at 0. A move of 300
// pixels would put xMax at about -0.014, below xMin, so the range is left as it was.
INSTANTIATE_TEST_SUITE_P(
    Drags, Plot3DDragTest,
    ::testing::Values(DragCase{"ZoomRight10On292", 1, 20, 160, 30, 160, 0, 0.5 - 0.5 * 10 / 292, 0, 0.005},
                      DragCase{"ZoomUpLowersTheTopHeight", 1, 20, 100, 20, 90, 0, 0.5, 0, 0.005 - 0.005 * 10 / 175},
                      DragCase{"ZoomDownRaisesIt", 1, 20, 100, 20, 110, 0, 0.5, 0, 0.005 + 0.005 * 10 / 175},
                      DragCase{"ZoomNeverEmptiesTheRange", 1, 0, 160, 300, 160, 0, 0.5, 0, 0.005},
                      DragCase{"PanChangesNoRange", 0, 20, 160, 60, 120, 0, 0.5, 0, 0.005}),
    [](const auto& info) { return info.param.name; });

// The point (100, 50) lies in the plot area and (20, 160) on the strips, so the second press is
// refused for its button alone. The left button then starts a pan there, the initial interaction.
TEST(Plot3DControlTest, PressInsideOrWithAnotherButtonStartsNothing) {
    Plot3DControl control({});
    control.setPictureSize(kWidth, kHeight);
    EXPECT_FALSE(control.mouseDown(MouseButton::Left, 100, 50));
    EXPECT_FALSE(control.mouseDown(MouseButton::Right, 20, 160));
    EXPECT_FALSE(control.panning() || control.zooming());
    EXPECT_TRUE(control.mouseDown(MouseButton::Left, 20, 160));
    EXPECT_TRUE(control.panning());
    control.mouseUp();
    EXPECT_FALSE(control.panning());
}

} // namespace
} // namespace zazudi::components
