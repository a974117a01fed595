/*
 * Checks how LinearEcgControl answers keys, wheel, mouse and scroll bar by comparing its state
 * with worked numbers. Two measures of time run through the tests: viewTime, held between 1 and 60
 * s, and visibleTime, which is viewTime times the width unit and is what the window spans.
 * StripFixture holds the control with a signal of the given seconds and counts repaints, scrolls
 * and selection changes. Unless a test sets otherwise, the window spans 10 s over 1000 pixels and
 * starts at 0.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "StripFixture.h"
#include "components/LinearEcgGeometry.h"

namespace zazudi::components {
namespace {

using Key = LinearEcgControl::Key;
using Button = LinearEcgControl::Button;
using Modifiers = LinearEcgControl::Modifiers;

struct ViewTimeCase {
    std::string name;
    double widthUnit;
    double requested;
    double viewTime;
    double visibleTime;
};

class ViewTimeTest : public ::testing::TestWithParam<ViewTimeCase> {};

// The width unit scales only what is visible: a request of 10 with unit 2 keeps viewTime 10 and
// shows 20 s.
TEST_P(ViewTimeTest, IsClampedAndScaledByTheWidthUnit) {
    test::StripFixture strip(300);
    strip.control.setWidthUnit(GetParam().widthUnit);
    strip.control.setViewTime(GetParam().requested);
    EXPECT_DOUBLE_EQ(strip.control.state().viewTime, GetParam().viewTime);
    EXPECT_DOUBLE_EQ(strip.control.state().visibleTime, GetParam().visibleTime);
}

INSTANTIATE_TEST_SUITE_P(Requests, ViewTimeTest,
                         ::testing::Values(ViewTimeCase{"HalfSecondGivesOne", 1, 0.5, 1, 1},
                                           ViewTimeCase{"NinetyGivesSixty", 1, 90, 60, 60},
                                           ViewTimeCase{"InRangeKept", 1, 7.5, 7.5, 7.5},
                                           ViewTimeCase{"HalfSpeedShowsTwiceAsMuch", 2, 10, 10, 20},
                                           ViewTimeCase{"DoubleSpeedShowsHalf", 0.5, 10, 10, 5}),
                         [](const auto& info) { return info.param.name; });

TEST(LinearEcgControlTest, WidthUnitKeepsViewTimeAndChangesVisibleTime) {
    test::StripFixture strip(300);
    strip.control.setViewTime(8);
    strip.control.setWidthUnit(2);
    EXPECT_DOUBLE_EQ(strip.control.state().viewTime, 8);
    EXPECT_DOUBLE_EQ(strip.control.state().visibleTime, 16);
}

struct ZoomCase {
    std::string name;
    double widthUnit;
    double viewTime;
    double start;
    Key key;
    double viewAfter;
    double startAfter;
};

class ZoomTest : public ::testing::TestWithParam<ZoomCase> {};

// Zooming in takes three quarters of the view and zooming out undoes it; the start moves by half
// the change. From 10 s at 100 the view becomes 7.5 s and the start 100 + 2.5 / 2 = 101.25. At
// unit 2 the visible 20 s become 15, so the start moves by 2.5.
TEST_P(ZoomTest, KeepsTheCentre) {
    test::StripFixture strip(300);
    strip.control.setWidthUnit(GetParam().widthUnit);
    strip.control.setViewTime(GetParam().viewTime);
    strip.control.setStartTime(GetParam().start);
    strip.control.keyDown(GetParam().key, {});
    EXPECT_DOUBLE_EQ(strip.control.state().viewTime, GetParam().viewAfter);
    EXPECT_DOUBLE_EQ(strip.control.state().startTime, GetParam().startAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ZoomTest,
    ::testing::Values(ZoomCase{"InAtHundred", 1, 10, 100, Key::NumpadPlus, 7.5, 101.25},
                      ZoomCase{"OutAgainAtHundred", 1, 7.5, 101.25, Key::NumpadMinus, 10, 100},
                      ZoomCase{"InAtHalfSpeed", 2, 10, 0, Key::NumpadPlus, 7.5, 2.5},
                      ZoomCase{"NoZoomInAtOneSecond", 1, 1, 50, Key::NumpadPlus, 1, 50},
                      ZoomCase{"NoZoomOutAtSixtySeconds", 1, 60, 50, Key::NumpadMinus, 60, 50}),
    [](const auto& info) { return info.param.name; });

TEST(LinearEcgControlTest, ZoomInAndOutReturnsToTheSameView) {
    test::StripFixture strip(300);
    strip.control.setStartTime(100);
    strip.control.keyDown(Key::NumpadPlus, {});
    strip.control.keyDown(Key::NumpadMinus, {});
    // Compared with a tolerance because scaling by 0.75 and back may round.
    EXPECT_NEAR(strip.control.state().visibleTime, 10, 1e-12);
    EXPECT_NEAR(strip.control.state().startTime, 100, 1e-12);
}

struct ScrollCase {
    std::string name;
    double viewTime;
    double start;
    Key key;
    double startAfter;
};

class ArrowScrollTest : public ::testing::TestWithParam<ScrollCase> {};

// A step is a tenth of the window, 0.5 s for a 5 s view, but a 1 s view moves a whole second. The
// start stays between 0 and the last full window: 289.5 + 1 stops at 300 - 10 = 290.
TEST_P(ArrowScrollTest, MovesATenthOfTheWindowOrOneSecond) {
    test::StripFixture strip(300);
    strip.control.setViewTime(GetParam().viewTime);
    strip.control.setStartTime(GetParam().start);
    strip.control.keyDown(GetParam().key, {});
    EXPECT_DOUBLE_EQ(strip.control.state().startTime, GetParam().startAfter);
}

INSTANTIATE_TEST_SUITE_P(Arrows, ArrowScrollTest,
                         ::testing::Values(ScrollCase{"TenSecondsRight", 10, 20, Key::Right, 21},
                                           ScrollCase{"FiveSecondsRight", 5, 20, Key::Right, 20.5},
                                           ScrollCase{"OneSecondRight", 1, 20, Key::Right, 21},
                                           ScrollCase{"StopsAtTheEnd", 10, 289.5, Key::Right, 290},
                                           ScrollCase{"TenSecondsLeft", 10, 20, Key::Left, 19},
                                           ScrollCase{"StopsAtTheStart", 10, 0.5, Key::Left, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(LinearEcgControlTest, PageDownSlidesAWholePageInFiveSteps) {
    test::StripFixture strip(30);
    const int before = strip.repaints;
    strip.control.keyDown(Key::PageDown, {});
    EXPECT_DOUBLE_EQ(strip.control.state().startTime, 10);
    EXPECT_GE(strip.repaints - before, 5);
}

TEST(LinearEcgControlTest, UpMovesTheTracesOneMillimetreAtATime) {
    test::StripFixture strip(30);
    for (int i = 0; i < 3; ++i) strip.control.keyDown(Key::Up, {});
    // Moving up makes the offset negative, one unit for each key press.
    EXPECT_DOUBLE_EQ(strip.control.state().verticalOffset, -3);
}

// Without a signal keyDown returns false, telling the caller that the key was not used, and the
// offset stays.
TEST(LinearEcgControlTest, KeysWithoutASignalAreIgnored) {
    test::StripFixture strip(30);
    strip.control.setSignal(nullptr);
    EXPECT_FALSE(strip.control.keyDown(Key::Up, {}));
    EXPECT_DOUBLE_EQ(strip.control.state().verticalOffset, 0);
}

TEST(LinearEcgControlTest, TheScrollBarPullsAStartPastTheEndBack) {
    test::StripFixture strip(30);
    strip.control.setStartTime(50);
    // The bar reaches one second past the last full window.
    EXPECT_EQ(strip.control.scrollBar().maximum, 210);
    EXPECT_DOUBLE_EQ(strip.control.state().startTime, 21);
    // Pulling the start back is announced, whereas a start set within reach is not: the wheel
    // test's case without a step counts no scroll after setStartTime.
    EXPECT_EQ(strip.scrolls, 1);
}

TEST(LinearEcgControlTest, TheScrollBarMovesTheStart) {
    test::StripFixture strip(30);
    strip.control.scrollBarMoved(55);
    EXPECT_DOUBLE_EQ(strip.control.state().startTime, 5.5);
    EXPECT_EQ(strip.scrolls, 1);
    strip.control.scrollBarMoved(55);
    EXPECT_EQ(strip.scrolls, 1);
}

struct WheelCase {
    std::string name;
    int steps;
    bool ctrl;
    double viewAfter;
    double startAfter;
};

class WheelTest : public ::testing::TestWithParam<WheelCase> {};

// A notch forward scrolls 1 s later, a tenth of the window. With Ctrl it zooms about the centre,
// 105 s here, so at the limit of 1 s the start is 104.5. However many notches one call brings, one
// scroll is announced. The floods of notches need an answer that neither takes a turn for each
// notch nor overflows.
TEST_P(WheelTest, ZoomsWithCtrlAndScrollsWithout) {
    test::StripFixture strip(300);
    strip.control.setStartTime(100);
    strip.control.wheel(GetParam().steps, GetParam().ctrl);
    EXPECT_DOUBLE_EQ(strip.control.state().viewTime, GetParam().viewAfter);
    EXPECT_DOUBLE_EQ(strip.control.state().startTime, GetParam().startAfter);
    EXPECT_EQ(strip.scrolls, GetParam().steps == 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, WheelTest,
                         ::testing::Values(WheelCase{"CtrlForwardZoomsIn", 1, true, 7.5, 101.25},
                                           WheelCase{"ForwardScrolls", 1, false, 10, 101},
                                           WheelCase{"BackwardScrollsBack", -1, false, 10, 99},
                                           WheelCase{"TwoNotchesTwoSteps", 2, false, 10, 102},
                                           WheelCase{"NoStepNothing", 0, false, 10, 100},
                                           WheelCase{"AFloodOfNotchesStopsAtTheEnd", 2000000000, false, 10, 290},
                                           WheelCase{"AFloodOfCtrlNotchesStopsAtOneSecond", 2000000000, true, 1, 104.5}),
                         [](const auto& info) { return info.param.name; });

// Beat k spans 0.2 + k .. 0.8 + k s; on the 1000-pixel, 10-second strip x = 100 t, so the middle of
// beat k is at x = 100 (0.5 + k).
int xOfBeat(int id) {
    return static_cast<int>((0.5 + id) * 100);
}

// Twenty beats, ids 0 to 19, on a 60 s strip with selection mode 1. The clicks rely on the window
// still starting at 0, or xOfBeat would point at other beats.
class SelectionTest : public ::testing::Test {
protected:
    SelectionTest() : strip(60) {
        strip.addBeats(20);
        strip.control.setSelectionMode(1);
    }

    // Modifiers takes Shift first and Ctrl second, so {false, true} is a Ctrl click.
    void click(int id, Modifiers modifiers = {}, Button button = Button::Left) {
        strip.control.mouseDown(button, modifiers, xOfBeat(id), 100);
    }

    test::StripFixture strip;
};

TEST_F(SelectionTest, APlainClickSelectsOnlyThatBeatAndASecondKeepsIt) {
    click(3);
    click(5);
    click(5);
    EXPECT_EQ(strip.control.state().selectedBeats, std::set<int>{5});
    EXPECT_EQ(strip.control.state().selectedBeatId, 5);
    // A click on a beat is announced even when it leaves the selection as it was, unlike a
    // repeated setSelectedBeatId.
    EXPECT_EQ(strip.selections, 3);
}

TEST_F(SelectionTest, CtrlClickTogglesAndEmptyingClearsTheCurrentBeat) {
    click(5);
    click(5, {false, true});
    EXPECT_TRUE(strip.control.state().selectedBeats.empty());
    EXPECT_EQ(strip.control.state().selectedBeatId, -1);
}

// The range runs by id from the current beat to the clicked one, which becomes current; a deleted
// beat between them keeps its place in it.
TEST_F(SelectionTest, ShiftClickTakesTheWholeRangeDeletedBeatsToo) {
    strip.beatList.deleteBeat(10);
    click(8);
    click(12, {true, false});
    EXPECT_EQ(strip.control.state().selectedBeats, (std::set<int>{8, 9, 10, 11, 12}));
    EXPECT_EQ(strip.control.state().selectedBeatId, 12);
}

TEST_F(SelectionTest, ShiftClickBackwardsTakesTheRangeToo) {
    click(12);
    click(8, {true, false});
    EXPECT_EQ(strip.control.state().selectedBeats, (std::set<int>{8, 9, 10, 11, 12}));
}

// The Ctrl click makes 8 the current beat, so the range added starts there and 2 stays selected on
// its own.
TEST_F(SelectionTest, ShiftCtrlClickAddsTheRangeToTheSelection) {
    click(2);
    click(8, {false, true});
    click(10, {true, true});
    EXPECT_EQ(strip.control.state().selectedBeats, (std::set<int>{2, 8, 9, 10}));
}

// With no current beat there is no start for a range.
TEST_F(SelectionTest, ShiftClickWithoutACurrentBeatIsAPlainClick) {
    click(4, {true, false});
    EXPECT_EQ(strip.control.state().selectedBeats, std::set<int>{4});
}

struct InertPressCase {
    std::string name;
    Button button;
    int x;
};

class InertPressTest : public SelectionTest, public ::testing::WithParamInterface<InertPressCase> {};

// Beat 6 is selected first so that a press which cleared or moved the selection would show; x =
// 350 is the middle of beat 3, another beat.
TEST_P(InertPressTest, ChangesNothing) {
    click(6);
    const int before = strip.selections;
    strip.control.mouseDown(GetParam().button, {}, GetParam().x, 100);
    EXPECT_EQ(strip.control.state().selectedBeats, std::set<int>{6});
    EXPECT_EQ(strip.control.state().selectedBeatId, 6);
    EXPECT_EQ(strip.selections, before);
}

// x = 10 is at 0.1 s, before beat 0; x = 195 at 1.95 s, between beats 1 and 2.
INSTANTIATE_TEST_SUITE_P(Presses, InertPressTest,
                         ::testing::Values(InertPressCase{"RightOutsideAnyBeat", Button::Right, 195},
                                           InertPressCase{"RightBeforeTheFirstBeat", Button::Right, 10},
                                           InertPressCase{"LeftOutsideAnyBeat", Button::Left, 195},
                                           InertPressCase{"MiddleOnABeat", Button::Middle, 350},
                                           InertPressCase{"RightOnABeat", Button::Right, 350}),
                         [](const auto& info) { return info.param.name; });

// With a current beat the arrow key goes to the next beat that is not deleted, here from 9 to 12,
// instead of scrolling by a tenth of the window.
TEST_F(SelectionTest, RightStepsOverDeletedBeatsAndKeepsTheBeatInView) {
    strip.beatList.deleteBeat(10);
    strip.beatList.deleteBeat(11);
    click(9);
    strip.control.keyDown(Key::Right, {});
    EXPECT_EQ(strip.control.state().selectedBeatId, 12);
    EXPECT_EQ(strip.control.state().selectedBeats, std::set<int>{12});
    // Beat 12 ends at 12.8 s: the window's right edge follows it.
    EXPECT_NEAR(strip.control.state().startTime, 2.8, 1e-9);
}

// Ctrl keeps beat 5 selected while the current beat moves on to 4.
TEST_F(SelectionTest, CtrlLeftExtendsTheSelection) {
    click(5);
    strip.control.keyDown(Key::Left, {false, true});
    EXPECT_EQ(strip.control.state().selectedBeats, (std::set<int>{4, 5}));
    EXPECT_EQ(strip.control.state().selectedBeatId, 4);
}

TEST_F(SelectionTest, RightPastTheLastValidBeatChangesNothing) {
    strip.beatList.deleteBeat(19);
    click(18);
    const int before = strip.selections;
    strip.control.keyDown(Key::Right, {});
    EXPECT_EQ(strip.control.state().selectedBeatId, 18);
    EXPECT_EQ(strip.selections, before);
}

TEST_F(SelectionTest, SetSelectedBeatIdAnnouncesOnlyAChange) {
    strip.control.setSelectedBeatId(3);
    strip.control.setSelectedBeatId(3);
    EXPECT_EQ(strip.selections, 1);
    EXPECT_EQ(strip.control.state().selectedBeats, std::set<int>{3});
}

// Passing the set already selected is not announced. A new set leaves the current beat at 3 though
// 3 is no longer selected, so the current beat can't be assumed to be in the selection.
TEST_F(SelectionTest, SetSelectedBeatsLeavesTheCurrentBeat) {
    strip.control.setSelectedBeatId(3);
    strip.control.setSelectedBeats({3});
    EXPECT_EQ(strip.selections, 1);
    strip.control.setSelectedBeats({4, 5});
    EXPECT_EQ(strip.selections, 2);
    EXPECT_EQ(strip.control.state().selectedBeatId, 3);
}

// End shows the last full window, 60 - 10 = 50 s. The current beat goes to 19 and then to 0 while
// the selection stays at beat 5.
TEST_F(SelectionTest, HomeAndEndMoveTheCurrentBeatButNotTheSelection) {
    click(5);
    strip.control.keyDown(Key::End, {});
    EXPECT_EQ(strip.control.state().selectedBeatId, 19);
    EXPECT_DOUBLE_EQ(strip.control.state().startTime, 50);
    strip.control.keyDown(Key::Home, {});
    EXPECT_EQ(strip.control.state().selectedBeatId, 0);
    EXPECT_EQ(strip.control.state().selectedBeats, std::set<int>{5});
}

// The caliper over a flat trace: one channel, baseline at half the 420-pixel strip.
class CaliperTest : public ::testing::Test {
protected:
    CaliperTest() : strip(30, 2) {}
    test::StripFixture strip;
};

struct CaliperCase {
    std::string name;
    int pixelsAbove;
    bool shown;
};

class CaliperDistanceTest : public ::testing::TestWithParam<CaliperCase> {};

// The trace is flat and lies on its baseline, so the distance from one is the distance from the
// other: 3 pixels still count as near, 4 do not. The geometry has to be built for the strip's own
// 1000 x 420 pixels to give the right row.
TEST_P(CaliperDistanceTest, AppearsOnlyNearTheTrace) {
    test::StripFixture strip(30);
    const LinearEcgGeometry geometry(strip.control.state(), 1000, 420);
    strip.control.mouseMove(false, 500, geometry.baseline(0) - GetParam().pixelsAbove);
    EXPECT_EQ(strip.control.state().caliperActive, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Distances, CaliperDistanceTest,
                         ::testing::Values(CaliperCase{"OnTheTrace", 0, true}, CaliperCase{"ThreePixelsAbove", 3, true},
                                           CaliperCase{"FourPixelsAbove", 4, false},
                                           CaliperCase{"FivePixelsAbove", 5, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CaliperTest, DraggingStretchesItAlongItsOwnChannelOnly) {
    const LinearEcgGeometry geometry(strip.control.state(), 1000, 420);
    const int row0 = geometry.baseline(0);
    const int row1 = geometry.baseline(1);
    // Moving near a trace with the button up sets the anchor: x = 100 is 1 s, sample 250 at 250
    // samples a second.
    strip.control.mouseMove(false, 100, row0);
    const int anchor = strip.control.state().caliperStartSample;
    // With the button down the anchor stays and the end follows the pointer: 3 s is sample 750.
    strip.control.mouseMove(true, 300, row0);
    const int end = strip.control.state().caliperEndSample;
    EXPECT_EQ(anchor, 250);
    EXPECT_EQ(end, 750);
    // Dragging onto the other channel's trace changes neither the channel nor the end.
    strip.control.mouseMove(true, 500, row1);
    EXPECT_EQ(strip.control.state().caliperChannel, 0);
    EXPECT_EQ(strip.control.state().caliperEndSample, end);
    EXPECT_TRUE(strip.control.state().caliperActive);
}

// While the button is held the caliper stays even with the pointer 50 pixels off the trace; it
// goes with the first such move after the release.
TEST_F(CaliperTest, HidesWhenTheButtonIsUpAwayFromEveryTrace) {
    const LinearEcgGeometry geometry(strip.control.state(), 1000, 420);
    strip.control.mouseMove(false, 100, geometry.baseline(0));
    strip.control.mouseMove(true, 100, geometry.baseline(0) + 50);
    EXPECT_TRUE(strip.control.state().caliperActive);
    strip.control.mouseMove(false, 100, geometry.baseline(0) + 50);
    EXPECT_FALSE(strip.control.state().caliperActive);
}

} // namespace
} // namespace zazudi::components
