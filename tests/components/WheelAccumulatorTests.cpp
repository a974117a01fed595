/*
 * Feeds wheel deltas to an accumulator one by one and compares the whole steps each gives, 120
 * units making a step and the rest being kept for the next delta.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "components/WheelAccumulator.h"

namespace zazudi::components {
namespace {

struct WheelCase {
    std::string name;
    std::vector<int> deltas;
    std::vector<int> steps;  // what each delta gives
};

class WheelAccumulatorTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelAccumulatorTest, GivesOneStepPerNotch) {
    // One object serves the whole case, because the rest carries over between calls.
    WheelAccumulator wheel;
    std::vector<int> steps;
    for (int delta : GetParam().deltas) steps.push_back(wheel.add(delta));
    EXPECT_EQ(steps, GetParam().steps);
}

// Four deltas of 30 reach 120, so the fourth gives the step. After 100, a -30 drops the 100, and
// -90 completes -120; with the 100 kept, no step would come. The last sum exceeds int, hence the
// long long in the expected value.
INSTANTIATE_TEST_SUITE_P(
    Deltas, WheelAccumulatorTest,
    ::testing::Values(WheelCase{"MouseNotchForward", {120, 120}, {1, 1}},
                      WheelCase{"MouseNotchBackward", {-120}, {-1}},
                      WheelCase{"FastMouseTwoNotchesInOneEvent", {240}, {2}},
                      WheelCase{"TouchpadSmallDeltasAddUp", {30, 30, 30, 30, 30}, {0, 0, 0, 1, 0}},
                      WheelCase{"ReversalDropsTheRest", {100, -30, -90}, {0, 0, -1}},
                      WheelCase{"ZeroChangesNothing", {0, 0}, {0, 0}},
                      WheelCase{"HugeDeltaDoesNotOverflow",
                                {119, std::numeric_limits<int>::max()},
                                {0, static_cast<int>((119LL + std::numeric_limits<int>::max()) / 120)}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zazudi::components
