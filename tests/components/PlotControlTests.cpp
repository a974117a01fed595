/*
 * Checks PlotControl's initial state, which setters redraw at once, how normalize fits the y
 * range, and how a drag on the scale strips pans or zooms both ranges. Tables of rows cover the
 * setters, the fitting and single drags, each on a fresh control, while the fixture serves tests
 * that follow a drag over several calls. A drag runs from mouseDown through mouseMove to mouseUp,
 * and its pixel distances are scaled by the size given to setPictureSize.
 */
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PlotFixture.h"
#include "components/PlotControl.h"

namespace zazudi::components {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A 292 x 175 picture: the plot area (40, 0, 292, 145) right of the 40-pixel scale strip and above
// the 30-pixel one.
constexpr int kWidth = 292;
constexpr int kHeight = 175;

class PlotControlTest : public ::testing::Test {
protected:
    // Runs after both members are built. Setting the size must not redraw, since tests using this
    // fixture count redraws_ from 0.
    PlotControlTest() { control_.setPictureSize(kWidth, kHeight); }

    // Declared before control_, whose callback counts into it, so that it is initialized first and
    // destroyed last.
    int redraws_ = 0;
    PlotControl control_{[this] { ++redraws_; }};
};

// The drag rows further down set no ranges, so their expected numbers start from these: -1 to 1 on
// both axes, a width of 2.
TEST_F(PlotControlTest, StartsAsTheViewsExpect) {
    const PlotState& s = control_.state();
    EXPECT_EQ(s.values, nullptr);
    EXPECT_EQ(std::vector<double>({s.xMin, s.xMax, s.yMin, s.yMax, s.xInterval, s.yInterval}),
              std::vector<double>({-1, 1, -1, 1, 1, 1}));
    EXPECT_EQ(s.xNumberFormat, "0.0");
    EXPECT_EQ(s.yNumberFormat, "0.0");
    EXPECT_EQ(s.style, PlotState::gsPoint);
    EXPECT_EQ(s.interaction, PlotState::giPan);
    EXPECT_EQ(s.color, 0);
}

struct SetterCase {
    std::string name;
    // Holds the call under test, so that one test body can serve setters with different
    // parameters.
    std::function<void(PlotControl&)> set;
    int redraws;
};

class PlotSetterTest : public ::testing::TestWithParam<SetterCase> {};

// The views call the storing setters and then updateGraphic once; the others redraw at once.
TEST_P(PlotSetterTest, RedrawsOnlyWhereItShould) {
    int redraws = 0;
    PlotControl control([&] { ++redraws; });
    GetParam().set(control);
    EXPECT_EQ(redraws, GetParam().redraws);
}

// Lives at namespace scope so that the capture-free lambda below can take its address and the
// pointer stays valid while the tests run.
const VectorPlotValues kNoPoints({});

// The "Same" rows pass what a fresh control already holds, such as colour 0, and expect no redraw.
// Colour 0x808080 differs and expects one.
INSTANTIATE_TEST_SUITE_P(
    Setters, PlotSetterTest,
    ::testing::Values(SetterCase{"Values", [](PlotControl& c) { c.setValues(&kNoPoints); }, 1},
                      SetterCase{"Style", [](PlotControl& c) { c.setStyle(PlotState::gsLine); }, 1},
                      SetterCase{"NewColour", [](PlotControl& c) { c.setColor(0x808080); }, 1},
                      SetterCase{"SameColour", [](PlotControl& c) { c.setColor(0); }, 0},
                      SetterCase{"NewTitle", [](PlotControl& c) { c.setTitle("QT vs. RR"); }, 1},
                      SetterCase{"SameTitle", [](PlotControl& c) { c.setTitle(""); }, 0},
                      SetterCase{"Interaction", [](PlotControl& c) { c.setInteraction(PlotState::giZoom); }, 0},
                      SetterCase{"Ranges", [](PlotControl& c) { c.setXValueLimits(0, 2), c.setYValueLimits(0, 2); }, 0},
                      SetterCase{"Intervals", [](PlotControl& c) { c.setScaleInterval(0.5, 0.5); }, 0},
                      SetterCase{"Patterns", [](PlotControl& c) { c.setNumberFormat("0.00", "hh:mm"); }, 0},
                      SetterCase{"ClearDoesNothing", [](PlotControl& c) { c.clear(); }, 0},
                      SetterCase{"Normalize", [](PlotControl& c) { c.normalize(); }, 0}),
    [](const auto& info) { return info.param.name; });

struct NormalizeCase {
    std::string name;
    std::vector<double> ys;
    double yMin;
    double yMax;
};

class PlotNormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(PlotNormalizeTest, FitsTheYRangeToTheFiniteValues) {
    std::vector<std::pair<double, double>> points;
    // The points share x 0, so an x range wrongly fitted to them would no longer be 0 to 2 and the
    // last two checks would fail.
    for (const double y : GetParam().ys) points.emplace_back(0.0, y);
    // Handed over by pointer and read by normalize, so it is declared before the control and
    // outlives it.
    const VectorPlotValues values(points);
    PlotControl control({});
    control.setValues(&values);
    control.setXValueLimits(0, 2);
    control.normalize();
    EXPECT_EQ(control.state().yMin, GetParam().yMin);
    EXPECT_EQ(control.state().yMax, GetParam().yMax);
    EXPECT_EQ(control.state().xMin, 0);  // the x range is untouched
    EXPECT_EQ(control.state().xMax, 2);
}

// With the initial y interval of 1, the values 3 to 7 give 2 to 8, and a lone -4 gives -5 to -3.
// When no finite value remains, the result is the same as for no points. The row with NaN first
// guards the starting value: comparisons with NaN are false, so a minimum begun from it would
// never be replaced.
INSTANTIATE_TEST_SUITE_P(
    Values, PlotNormalizeTest,
    ::testing::Values(NormalizeCase{"ThreeValues", {3, 7, 5}, 2, 8},
                      NormalizeCase{"NoPoints", {}, -1, 1},
                      NormalizeCase{"NonFiniteSkipped", {kInf, 3, kNaN, 7, -kInf}, 2, 8},
                      NormalizeCase{"OnlyNonFinite", {kNaN, kInf}, -1, 1},
                      NormalizeCase{"NonFiniteFirst", {kNaN, -4}, -5, -3}),
    [](const auto& info) { return info.param.name; });

// With no source set, the range reaches one y interval to each side of zero. The x interval is
// given another value, so that mixing up the two would show.
TEST(PlotNormalizeTest, WithoutSourceTakesTheInterval) {
    PlotControl control({});
    control.setScaleInterval(1, 0.5);
    control.normalize();
    EXPECT_EQ(control.state().yMin, -0.5);
    EXPECT_EQ(control.state().yMax, 0.5);
}

// The 3D control's tests have a DragCase with other members. The unnamed namespaces keep the two
// types apart when both files are linked into one program.
struct DragCase {
    std::string name;
    int interaction;
    MouseButton button;
    int pressX, pressY, moveX, moveY;
    double xMin, xMax, yMin, yMax;
};

class PlotDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(PlotDragTest, MovesTheRanges) {
    const DragCase& c = GetParam();
    int redraws = 0;
    PlotControl control([&] { ++redraws; });
    control.setPictureSize(kWidth, kHeight);
    control.setInteraction(c.interaction);
    // The move is sent even after a refused press, so those rows also prove that a move without a
    // drag changes no range and redraws nothing.
    const bool started = control.mouseDown(c.button, c.pressX, c.pressY);
    control.mouseMove(c.moveX, c.moveY);
    const PlotState& s = control.state();
    // Compared with a tolerance of a few rounding steps, since the control may reach the same
    // number by another order of operations.
    EXPECT_DOUBLE_EQ(s.xMin, c.xMin);
    EXPECT_DOUBLE_EQ(s.xMax, c.xMax);
    EXPECT_DOUBLE_EQ(s.yMin, c.yMin);
    EXPECT_DOUBLE_EQ(s.yMax, c.yMax);
    EXPECT_EQ(redraws, started ? 1 : 0);
}

// Ten pixels of 292 on a width of 2 are 2 x 10 / 292, about 0.068. A pan shifts both ends by that
// and keeps the width; a zoom moves them in opposite directions. In the last row 200 pixels would
// move each x end by about 1.37, to 0.37 and -0.37, so x is held while y still narrows by 20 / 175
// at each end.
INSTANTIATE_TEST_SUITE_P(
    Drags, PlotDragTest,
    ::testing::Values(
        // 2 x 10 / 292 off each end: right narrows x symmetrically.
        DragCase{"ZoomRight10On292", 1, MouseButton::Left, 20, 160, 30, 160, -1 + 20.0 / 292, 1 - 20.0 / 292, -1, 1},
        DragCase{"ZoomLeftWidens", 1, MouseButton::Left, 30, 160, 20, 160, -1 - 20.0 / 292, 1 + 20.0 / 292, -1, 1},
        DragCase{"ZoomUpNarrowsY", 1, MouseButton::Left, 20, 100, 20, 90, -1, 1, -1 + 20.0 / 175, 1 - 20.0 / 175},
        DragCase{"AnyInteractionButZeroZooms", 7, MouseButton::Left, 20, 160, 30, 160, -1 + 20.0 / 292,
                 1 - 20.0 / 292, -1, 1},
        // The content follows the pointer: right moves the range to lower x, up to lower y.
        DragCase{"PanRight", 0, MouseButton::Left, 20, 160, 30, 160, -1 - 20.0 / 292, 1 - 20.0 / 292, -1, 1},
        DragCase{"PanUpAndRight", 0, MouseButton::Left, 20, 160, 30, 150, -1 - 20.0 / 292, 1 - 20.0 / 292,
                 -1 - 20.0 / 175, 1 - 20.0 / 175},
        DragCase{"PressOneOutsideTheEdgeStarts", 1, MouseButton::Left, 39, 50, 49, 50, -1 + 20.0 / 292,
                 1 - 20.0 / 292, -1, 1},
        DragCase{"PressOnTheEdgeStartsNothing", 1, MouseButton::Left, 40, 50, 50, 50, -1, 1, -1, 1},
        DragCase{"PressInsideStartsNothing", 1, MouseButton::Left, 100, 50, 110, 50, -1, 1, -1, 1},
        DragCase{"RightButtonStartsNothing", 1, MouseButton::Right, 20, 160, 30, 160, -1, 1, -1, 1},
        // Narrowing stops before the range would turn empty or inverted; the other axis still moves.
        DragCase{"ZoomNeverInvertsTheRange", 1, MouseButton::Left, 0, 174, 200, 164, -1, 1, -1 + 20.0 / 175,
                 1 - 20.0 / 175}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlotControlTest, MouseUpEndsTheDrag) {
    control_.setInteraction(PlotState::giZoom);
    ASSERT_TRUE(control_.mouseDown(MouseButton::Left, 20, 160));
    EXPECT_TRUE(control_.zooming());
    control_.mouseUp();
    EXPECT_FALSE(control_.zooming());
    // Were the drag still active, these 40 pixels would narrow x and count a redraw. The count of
    // 0 also shows that press and release do not redraw.
    control_.mouseMove(60, 160);
    EXPECT_EQ(control_.state().xMin, -1);
    EXPECT_EQ(redraws_, 0);
}

// Two moves of 5 pixels add up to one of 10. Measured from the press instead, they would add 5 and
// 10 and shift the range by 30 / 292 rather than 20 / 292.
TEST_F(PlotControlTest, EveryMoveStepsFromTheLastPoint) {
    ASSERT_TRUE(control_.mouseDown(MouseButton::Left, 20, 160));
    EXPECT_TRUE(control_.panning());
    control_.mouseMove(25, 160);
    control_.mouseMove(30, 160);
    EXPECT_NEAR(control_.state().xMin, -1 - 20.0 / 292, 1e-12);
    EXPECT_EQ(redraws_, 2);
}

TEST_F(PlotControlTest, WithoutAPaintAreaADragMovesNothing) {
    // Replaces the fixture's size with an empty one, which leaves nothing to divide a distance by.
    // The press still starts a drag, but the ranges must stay finite and unchanged.
    control_.setPictureSize(0, 0);
    ASSERT_TRUE(control_.mouseDown(MouseButton::Left, 20, 160));
    control_.mouseMove(30, 170);
    EXPECT_EQ(control_.state().xMin, -1);
    EXPECT_EQ(control_.state().yMax, 1);
}

} // namespace
} // namespace zazudi::components
