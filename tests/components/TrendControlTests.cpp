/*
 * Exercises the trend chart's control without a widget, calling it with picture pixels and reading
 * its state. The control keeps a current window of time and value, the limits that reset returns
 * to, and a selected sample. Drags, wheel turns and keys move the window, while the setters for
 * the limits move both. Two callbacks, for redraw and for selection, are counted by the fixture or
 * left empty in the table tests. Most expected numbers are pixel distances divided by the
 * picture's size and multiplied by the window's width.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "TrendFixture.h"
#include "components/TrendControl.h"
#include "components/TrendRenderer.h"

namespace zazudi::components {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Times are in days, so a second is 1/86400.
constexpr double kSecond = 1.0 / 86400.0;

// A new chart's picture is 292 x 175: plot (40, 0, 292, 145), left strip (0, 0, 40, 145), bottom
// strip (40, 145, 292, 175).
class TrendControlTest : public ::testing::Test {
protected:
    // Samples every day from day 0 to day 252, values 0, 1, 2, ...; the windows: days 0..252 (a
    // pixel a day) and values -1..1.
    void attachDays() {
        std::vector<double> times;
        std::vector<double> values;
        for (int i = 0; i <= 252; ++i) {
            times.push_back(i);
            values.push_back(i);
        }
        days_ = std::make_unique<test::VectorTrend>(times, values);
        control_.setValues(days_.get());
        // Set after the source, because setValues widens the value limits to take in the samples,
        // here up to 252. Called first, this would not leave -1..1.
        control_.setValueLimits(-1.0, 1.0);
        // Attaching the source redraws, so the count starts again from zero for the test.
        redraws_ = 0;
    }

    // Sets the limits as well as the current window, so a later reset comes back to these numbers.
    void setWindow(double start, double end, double minimum, double maximum) {
        control_.setTimeLimits(start, end);
        control_.setValueLimits(minimum, maximum);
    }

    const TrendState& state() const { return control_.state(); }

    int redraws_ = 0;
    int selections_ = 0;
    std::unique_ptr<test::VectorTrend> days_;
    // Declared last, so it is destroyed before the counters its callbacks write to and the series
    // it was given.
    TrendControl control_{[this] { ++redraws_; }, [this] { ++selections_; }};
};

TEST_F(TrendControlTest, NewChartHasAnEmptyTimeWindow) {
    EXPECT_EQ(state().viewStart, 0.0);
    EXPECT_EQ(state().viewEnd, 0.0);
    EXPECT_EQ(state().viewMin, -1.0);
    EXPECT_EQ(state().viewMax, 1.0);
    EXPECT_DOUBLE_EQ(state().timeInterval * 86400.0, 10.0);
    EXPECT_EQ(state().numberFormat, "0.0");
    EXPECT_EQ(state().style, TrendState::gsLine);
}

TEST_F(TrendControlTest, SetValuesTakesTheSourcesSpanAndRedraws) {
    const test::VectorTrend values({2.5, 3.0, 4.5}, {1, 2, 3});
    control_.setValues(&values);
    EXPECT_EQ(state().viewStart, 2.5);
    EXPECT_EQ(state().viewEnd, 4.5);
    EXPECT_EQ(state().timeLimitStart, 2.5);
    EXPECT_EQ(state().timeLimitEnd, 4.5);
    EXPECT_EQ(redraws_, 1);
    // Detaching empties the time window again instead of keeping the last source's span.
    control_.setValues(nullptr);
    EXPECT_EQ(state().viewEnd, 0.0);
}

// The ST trend's fixed -2.5 .. 2.5 mm drew a mean of -5.7 mm as a bar filling the plot to its edge,
// and the window the screen starts from is where reset returns.
TEST_F(TrendControlTest, ValueLimitsTakeInTheValues) {
    control_.setValueLimits(-2.5, 2.5);
    control_.setScaleInterval(1.0 / 48.0, 0.1);
    const test::VectorTrend values({1.0, 2.0, 3.0, 4.0}, {0.4, -5.7, kNaN, 1.1});
    control_.setValues(&values);
    // The minimum is widened from -2.5 to the lowest sample, and the NaN is skipped. The maximum
    // stays at 2.5, since the largest sample is 1.1.
    EXPECT_NEAR(state().valueLimitMin, -5.7, 1e-9);
    EXPECT_EQ(state().valueLimitMax, 2.5);
    EXPECT_EQ(state().viewMin, state().valueLimitMin);
    EXPECT_EQ(state().viewMax, 2.5);

    const test::VectorTrend inside({1.0, 2.0}, {-1.0, 1.0});
    // The limits were widened by the first series, so they are set again. Samples within them, -1
    // to 1, do not shrink them.
    control_.setValueLimits(-2.5, 2.5);
    control_.setValues(&inside);
    EXPECT_EQ(state().valueLimitMin, -2.5);
    EXPECT_EQ(state().valueLimitMax, 2.5);
}

TEST_F(TrendControlTest, OneSampleGivesAnEmptyTimeWindow) {
    const test::VectorTrend values({2.5}, {1});
    control_.setValues(&values);
    EXPECT_EQ(state().viewStart, state().viewEnd);
}

TEST_F(TrendControlTest, SelectingSnapsToTheSampleAtOrBefore) {
    attachDays();
    control_.setSelectedTime(10.6);
    EXPECT_EQ(state().selectedTime, 10.0);
    EXPECT_EQ(state().selectedValue, 10.0);
    EXPECT_EQ(selections_, 1);
    EXPECT_EQ(redraws_, 1);
    // Compared with the sample's time, so a time between samples selects again each time...
    control_.setSelectedTime(10.6);
    EXPECT_EQ(selections_, 2);
    // ...and the sample's own time once.
    control_.setSelectedTime(10.0);
    EXPECT_EQ(selections_, 2);
    // No sample lies at or before day -5, so the first one is taken.
    control_.setSelectedTime(-5.0);
    EXPECT_EQ(state().selectedTime, 0.0);
}

TEST_F(TrendControlTest, SelectingNeedsSamplesAndAFiniteTime) {
    // Goes through no source at all, then a source without samples, then valid samples with a NaN
    // or infinite time. None of them may call the selection callback.
    control_.setSelectedTime(3.0);
    const test::VectorTrend none({}, {});
    control_.setValues(&none);
    control_.setSelectedTime(3.0);
    attachDays();
    control_.setSelectedTime(kNaN);
    control_.setSelectedTime(kInf);
    EXPECT_EQ(selections_, 0);
}

struct NormalizeCase {
    std::string name;
    std::vector<double> values;
    double viewMin;
    double viewMax;
};

// The fitted window runs from the lowest finite value less 1 to the highest plus 1: {3, 7, 5}
// gives 2..8. NaN and infinities are passed over wherever they stand, even first, and with nothing
// finite left the window is -1..1.
class TrendNormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(TrendNormalizeTest, FitsTheFiniteValues) {
    const NormalizeCase& c = GetParam();
    // The samples share one time, which is enough here because just the value window is compared.
    const test::VectorTrend values(std::vector<double>(c.values.size(), 1.0), c.values);
    // Both callbacks are empty, though setValues asks for a redraw, so the control has to cope
    // with having nobody to call.
    TrendControl control({}, {});
    control.setValues(&values);
    control.normalize();
    EXPECT_EQ(control.state().viewMin, c.viewMin);
    EXPECT_EQ(control.state().viewMax, c.viewMax);
}

INSTANTIATE_TEST_SUITE_P(
    Series, TrendNormalizeTest,
    ::testing::Values(NormalizeCase{"NoSamples", {}, -1.0, 1.0}, NormalizeCase{"Values", {3, 7, 5}, 2.0, 8.0},
                      NormalizeCase{"InfinityAndNaNSkipped", {1, kInf, kNaN, 3, -kInf}, 0.0, 4.0},
                      NormalizeCase{"NaNFirst", {kNaN, 5}, 4.0, 6.0},
                      NormalizeCase{"NothingFinite", {kNaN, kInf}, -1.0, 1.0}),
    [](const auto& info) { return info.param.name; });

TEST_F(TrendControlTest, NormalizeWithoutASourceUsesTheValueInterval) {
    control_.setScaleInterval(kSecond, 5.0);
    control_.normalize();
    EXPECT_EQ(state().viewMin, -5.0);
    EXPECT_EQ(state().viewMax, 5.0);
    // normalize changes the window without drawing, so here the caller has to ask for the redraw,
    // for instance with updateGraphic.
    EXPECT_EQ(redraws_, 0);
}

TEST_F(TrendControlTest, ResetReturnsToTheLimits) {
    setWindow(0.0, 1.0, 0.0, 200.0);
    // The first turn moves the time window by 30/292 of a day. The second, with Shift, takes 200 *
    // 30 / 175, about 34.3, off both ends of the value window.
    control_.wheel(120, 100, 160, false);
    control_.wheel(120, 10, 50, true);
    // Makes sure the window really moved, since otherwise the checks after reset would pass
    // without it.
    ASSERT_NE(state().viewStart, 0.0);
    control_.reset();
    EXPECT_EQ(state().viewStart, 0.0);
    EXPECT_EQ(state().viewEnd, 1.0);
    EXPECT_EQ(state().viewMin, 0.0);
    EXPECT_EQ(state().viewMax, 200.0);
}

TEST_F(TrendControlTest, SettersThatRedraw) {
    control_.setColor(0);
    control_.setTitle("");
    EXPECT_EQ(redraws_, 0) << "unchanged";
    control_.setColor(0x0000FF);
    control_.setTitle("FC");
    control_.setStyle(TrendState::gsBar);
    control_.updateGraphic();
    // One redraw for each of the four calls above.
    EXPECT_EQ(redraws_, 4);
    control_.setNumberFormat("0");
    control_.setScaleInterval(kSecond, 10.0);
    control_.setTimeLimits(0.0, 1.0);
    control_.setValueLimits(0.0, 1.0);
    EXPECT_EQ(redraws_, 4) << "stored only";
}

struct PressCase {
    std::string name;
    int x;
    int y;
    bool axisDrag;
};

class TrendPressTest : public ::testing::TestWithParam<PressCase> {};

// Pressing on the plot's edge starts a range selection, one pixel outside it a drag of the scales.
TEST_P(TrendPressTest, StartsADragOrARange) {
    const PressCase& c = GetParam();
    TrendControl control({}, {});
    control.setTimeLimits(0.0, 252.0);
    control.mouseDown(MouseButton::Left, c.x, c.y);
    EXPECT_EQ(control.state().rangeSelecting, !c.axisDrag);
    control.mouseMove(c.x + 10, c.y, false);
    // Ten pixels to the right move the window 10 * 252 / 292, about 8.6 days, earlier. The divisor
    // is the picture's width, not the plot's 252. A range selection leaves the window alone until
    // the button is released.
    EXPECT_EQ(control.state().viewStart, c.axisDrag ? -10.0 * 252.0 / 292.0 : 0.0);
}

// The plot's edges, column 40 and row 145, count as inside for a press. A click is stricter and
// selects nothing on them.
INSTANTIATE_TEST_SUITE_P(Points, TrendPressTest,
                         ::testing::Values(PressCase{"InsidePlot", 100, 50, false},
                                           PressCase{"OnPlotLeftEdge", 40, 50, false},
                                           PressCase{"OnPlotBottomEdge", 100, 145, false},
                                           PressCase{"LeftOfPlot", 39, 50, true},
                                           PressCase{"BelowPlot", 100, 146, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TrendControlTest, OnlyTheLeftButtonStartsADrag) {
    setWindow(0.0, 1.0, -1.0, 1.0);
    // A right press on the left strip and a middle press in the plot: with the left button these
    // would start a drag and a range.
    control_.mouseDown(MouseButton::Right, 20, 50);
    control_.mouseDown(MouseButton::Middle, 100, 50);
    control_.mouseMove(30, 60, false);
    EXPECT_FALSE(state().rangeSelecting);
    EXPECT_EQ(state().viewStart, 0.0);
}

struct DragCase {
    std::string name;
    int dx;
    int dy;
    bool ctrl;
    double viewStart;
    double viewEnd;
    double viewMin;
    double viewMax;
};

// A plain drag shifts both ends of a window the same way: 10 of 292 pixels move a one-day window
// by 10/292, and 10 of 175 rows move a value window of width 2 by 20/175. With Ctrl the two ends
// move in opposite directions, so the width changes by twice that amount.
class TrendDragTest : public ::testing::TestWithParam<DragCase> {};

// Window 0..1 day over values -1..1 on the 292 x 175 picture; the drag starts on the left strip
// and moves both windows, by the picture's size (not the plot's).
TEST_P(TrendDragTest, MovesBothWindows) {
    const DragCase& c = GetParam();
    TrendControl control({}, {});
    control.setTimeLimits(0.0, 1.0);
    control.setValueLimits(-1.0, 1.0);
    control.mouseDown(MouseButton::Left, 20, 50);
    control.mouseMove(20 + c.dx, 50 + c.dy, c.ctrl);
    EXPECT_DOUBLE_EQ(control.state().viewStart, c.viewStart);
    EXPECT_DOUBLE_EQ(control.state().viewEnd, c.viewEnd);
    EXPECT_DOUBLE_EQ(control.state().viewMin, c.viewMin);
    EXPECT_DOUBLE_EQ(control.state().viewMax, c.viewMax);
    // The limits stay where reset returns.
    EXPECT_EQ(control.state().timeLimitEnd, 1.0);
}

// In the last row 200 of 292 pixels would put the start at 0.68 and the end at 0.32. The values
// would cross in the same way, at 0.14 and -0.14, so neither window changes.
INSTANTIATE_TEST_SUITE_P(
    Drags, TrendDragTest,
    ::testing::Values(DragCase{"PanRightMovesEarlier", 10, 0, false, -10.0 / 292, 1 - 10.0 / 292, -1, 1},
                      DragCase{"PanUpMovesValuesDown", 0, -10, false, 0, 1, -1 - 20.0 / 175, 1 - 20.0 / 175},
                      DragCase{"ZoomRightNarrows", 10, 0, true, 10.0 / 292, 1 - 10.0 / 292, -1, 1},
                      DragCase{"ZoomUpNarrowsValues", 0, -10, true, 0, 1, -1 + 20.0 / 175, 1 - 20.0 / 175},
                      DragCase{"ZoomLeftWidens", -10, 0, true, -10.0 / 292, 1 + 10.0 / 292, -1, 1},
                      // A zoom past the middle would invert the window: that window stays.
                      DragCase{"ZoomPastTheMiddleKeepsTheWindow", 200, -100, true, 0, 1, -1, 1}),
    [](const auto& info) { return info.param.name; });

struct RangeCase {
    std::string name;
    int from;
    int to;
    double viewStart;
    double viewEnd;
    double selectedTime;
};

// Column x is day x - 40, so columns 100 and 200 give days 60 and 160, with the middle at 110.
// Column 400 is cut to the plot's right edge at 292, day 252, and column 0 to the left edge at 40,
// day 0.
class TrendRangeTest : public ::testing::TestWithParam<RangeCase> {};

// A pixel a day: the window becomes the range's days and the sample at its middle is selected.
TEST_P(TrendRangeTest, NarrowsTheTimeWindow) {
    const RangeCase& c = GetParam();
    std::vector<double> times;
    for (int i = 0; i <= 252; ++i) times.push_back(i);
    const test::VectorTrend values(times, times);
    int selections = 0;
    TrendControl control({}, [&] { ++selections; });
    control.setValues(&values);
    control.mouseDown(MouseButton::Left, c.from, 50);
    control.mouseMove(c.to, 60, false);
    EXPECT_TRUE(control.state().rangeSelecting);
    // The window and the selection change on release. Until then the drag just marks the range.
    control.mouseUp();
    EXPECT_FALSE(control.state().rangeSelecting);
    EXPECT_EQ(control.state().viewStart, c.viewStart);
    EXPECT_EQ(control.state().viewEnd, c.viewEnd);
    EXPECT_EQ(control.state().selectedTime, c.selectedTime);
    // An expected time of 0 stands for no selection, so a row of this table cannot expect day 0 to
    // be selected.
    EXPECT_EQ(selections, c.selectedTime != 0.0 ? 1 : 0);
    // Narrowing leaves the limits alone, so reset can bring the whole series back.
    EXPECT_EQ(control.state().timeLimitEnd, 252.0);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, TrendRangeTest,
    ::testing::Values(RangeCase{"LeftToRight", 100, 200, 60, 160, 110},
                      RangeCase{"RightToLeftGivesTheSame", 200, 100, 60, 160, 110},
                      RangeCase{"ZeroWidthKeepsTheWindow", 100, 100, 0, 252, 0},
                      // The range stops at the plot's edges.
                      RangeCase{"BeyondTheRightEdge", 200, 400, 160, 252, 206},
                      RangeCase{"BeyondTheLeftEdge", 100, 0, 0, 60, 30}),
    [](const auto& info) { return info.param.name; });

TEST_F(TrendControlTest, ClickSelectsStrictlyInsideThePlot) {
    attachDays();
    control_.click(40, 50);   // on the left edge
    control_.click(150, 0);   // on the top edge
    control_.click(150, 145); // on the bottom edge
    EXPECT_EQ(selections_, 0);
    control_.click(150, 50);  // day 110
    EXPECT_EQ(state().selectedTime, 110.0);
    control_.click(151, 50);
    EXPECT_EQ(state().selectedTime, 111.0);
    EXPECT_EQ(selections_, 2);
}

TEST_F(TrendControlTest, ClickBetweenSamplesSelectsTheEarlier) {
    const test::VectorTrend values({0.0, 100.0, 252.0}, {1, 2, 3});
    control_.setValues(&values);
    // Column 200 is day 160, which lies between the samples at 100 and 252.
    control_.click(200, 50);  // day 160
    EXPECT_EQ(state().selectedTime, 100.0);
    EXPECT_EQ(state().selectedValue, 2.0);
}

// A cursor on a minute without a measure shows no number, where "NAN" would.
TEST(TrendSelectionLabel, ShowsTheClockTimeAndTheValueOrADash) {
    TrendState state;
    state.numberFormat = "0";
    // The fraction of the day gives the clock time: 0.5 of 24 hours is 12:00:00.
    state.selectedTime = 45361.5;  // noon
    state.selectedValue = 41.0;
    EXPECT_EQ(selectionLabel(state), "12:00:00 -> 41");
    state.selectedValue = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(selectionLabel(state), "12:00:00 -> -");
}

struct KeyCase {
    std::string name;
    DisplayKey key;
    double width;
    double selectedTime;
    bool handled;
    double viewStart;
    double viewEnd;
};

// Plus scales the width by 0.75 and minus by 1.5, so one does not undo the other: 4 days become 3,
// then 4.5. The new window is centred on the selected time if there is one, otherwise on its old
// middle. Minus on 8 days around day 2 gives 12 days, from -4 to 8.
class TrendKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TrendKeyTest, ZoomsTheTimeWindow) {
    const KeyCase& c = GetParam();
    const test::VectorTrend values({0.0, 2.0, 100.0}, {1, 2, 3});
    TrendControl control({}, {});
    control.setValues(&values);
    // Selected before the limits are set. A time of 0 means the case has no selection.
    if (c.selectedTime > 0.0) control.setSelectedTime(c.selectedTime);
    // Comes after setValues, which had set the window to the source's span of 0..100.
    control.setTimeLimits(0.0, c.width);
    EXPECT_EQ(control.keyDown(c.key), c.handled);
    EXPECT_DOUBLE_EQ(control.state().viewStart, c.viewStart);
    EXPECT_DOUBLE_EQ(control.state().viewEnd, c.viewEnd);
}

// At a width of one second plus changes nothing, and at ten days minus changes nothing, but the
// key still counts as handled. Just the unrelated key is passed on.
INSTANTIATE_TEST_SUITE_P(
    Keys, TrendKeyTest,
    ::testing::Values(KeyCase{"PlusNarrowsAroundTheMiddle", DisplayKey::NumpadPlus, 4.0, 0.0, true, 0.5, 3.5},
                      KeyCase{"MinusWidensAroundTheMiddle", DisplayKey::NumpadMinus, 4.0, 0.0, true, -1.0, 5.0},
                      KeyCase{"PlusAroundTheSelection", DisplayKey::NumpadPlus, 4.0, 2.0, true, 0.5, 3.5},
                      KeyCase{"MinusAroundTheSelection", DisplayKey::NumpadMinus, 8.0, 2.0, true, -4.0, 8.0},
                      KeyCase{"PlusAtOneSecondStops", DisplayKey::NumpadPlus, kSecond, 0.0, true, 0.0, kSecond},
                      KeyCase{"MinusAtTenDaysStops", DisplayKey::NumpadMinus, 10.0, 0.0, true, 0.0, 10.0},
                      KeyCase{"OtherKeysPassOn", DisplayKey::PageDown, 4.0, 0.0, false, 0.0, 4.0}),
    [](const auto& info) { return info.param.name; });

struct WheelCase {
    std::string name;
    int delta;
    int x;
    int y;
    bool shift;
    bool handled;
    double viewStart;
    double viewEnd;
    double viewMin;
    double viewMax;
};

// A quarter of the delta is the distance in pixels, so 120 gives 30. A delta of 3 gives 0 by
// integer division: nothing moves, yet the turn counts as handled because the pointer is over a
// scale.
class TrendWheelTest : public ::testing::TestWithParam<WheelCase> {};

// Window 0..1 day over values 0..1; a notch (120) moves by 30 pixels of the picture's 292 x 175.
TEST_P(TrendWheelTest, MovesTheWindowUnderThePointer) {
    const WheelCase& c = GetParam();
    TrendControl control({}, {});
    control.setTimeLimits(0.0, 1.0);
    control.setValueLimits(0.0, 1.0);
    EXPECT_EQ(control.wheel(c.delta, c.x, c.y, c.shift), c.handled);
    EXPECT_DOUBLE_EQ(control.state().viewStart, c.viewStart);
    EXPECT_DOUBLE_EQ(control.state().viewEnd, c.viewEnd);
    EXPECT_DOUBLE_EQ(control.state().viewMin, c.viewMin);
    EXPECT_DOUBLE_EQ(control.state().viewMax, c.viewMax);
}

// The corner (40, 145) belongs to the time scale for the wheel. A delta of 1200 is 300 pixels,
// more than the picture's 292, so with Shift the ends would cross and the window is kept.
INSTANTIATE_TEST_SUITE_P(
    Turns, TrendWheelTest,
    ::testing::Values(WheelCase{"ForwardOverTimeScaleMovesLater", 120, 100, 160, false, true, 30.0 / 292, 1 + 30.0 / 292, 0, 1},
                      WheelCase{"ShiftForwardNarrowsTime", 120, 100, 160, true, true, 30.0 / 292, 1 - 30.0 / 292, 0, 1},
                      WheelCase{"BackwardMovesEarlier", -120, 100, 160, false, true, -30.0 / 292, 1 - 30.0 / 292, 0, 1},
                      WheelCase{"OnTheStripsEdge", 120, 40, 145, false, true, 30.0 / 292, 1 + 30.0 / 292, 0, 1},
                      WheelCase{"ForwardOverValueScale", 120, 10, 50, false, true, 0, 1, 30.0 / 175, 1 + 30.0 / 175},
                      WheelCase{"ShiftOverValueScaleNarrows", 120, 10, 50, true, true, 0, 1, 30.0 / 175, 1 - 30.0 / 175},
                      WheelCase{"SmallTurnTruncates", 3, 100, 160, false, true, 0, 1, 0, 1},
                      WheelCase{"OverThePlotNothing", 120, 100, 50, false, false, 0, 1, 0, 1},
                      // Shift would narrow the window past its middle: it stays.
                      WheelCase{"ZoomPastTheMiddleKeepsTheWindow", 1200, 100, 160, true, true, 0, 1, 0, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(TrendControlTest, PointerShapeFollowsTheStripsAndCtrl) {
    EXPECT_EQ(control_.cursorAt(100, 160, false), ChartCursor::Pan);
    // Ctrl turns the shape from pan to zoom over the scales, matching what a drag would do there.
    // Over the plot it makes no difference.
    EXPECT_EQ(control_.cursorAt(10, 50, true), ChartCursor::Zoom);
    EXPECT_EQ(control_.cursorAt(100, 50, true), ChartCursor::Default);
    // The strips follow the picture's size: row 280 is beyond the former height of 175 but on the
    // bottom strip of a picture 300 high.
    control_.setPictureSize(600, 300);
    EXPECT_EQ(control_.cursorAt(100, 280, false), ChartCursor::Pan);
}

} // namespace
} // namespace zazudi::components
