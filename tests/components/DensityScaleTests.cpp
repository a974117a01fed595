/*
 * Checks the scale chosen for a set of power densities: densityScale takes the greatest value and
 * returns a round maximum, a fifth of it as the interval and a number pattern with enough decimals
 * to write each step.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "components/DensityScale.h"

using namespace zazudi::components;

TEST(DensityScale, HoldsTheGreatestDensityInFiveStepsWrittenWhole) {
    struct Case {
        std::vector<double> densities;
        double maximum;
        double interval;
        std::string pattern;
    };
    const Case cases[] = {
        {{0.0, 0.013, 0.004}, 0.02, 0.004, "0.000"},
        {{0.02}, 0.02, 0.004, "0.000"},
        {{0.31, 0.1}, 0.5, 0.1, "0.0"},
        {{0.6}, 1.0, 0.2, "0.0"},
        {{1.7}, 2.0, 0.4, "0.0"},
        {{42.0}, 50.0, 10.0, "0"},
        {{0.00009}, 0.0001, 0.00002, "0.00000"},
    };
    for (const Case& c : cases) {
        const DensityScale scale = densityScale(c.densities);
        EXPECT_DOUBLE_EQ(scale.maximum, c.maximum) << c.densities[0];
        EXPECT_DOUBLE_EQ(scale.interval, c.interval) << c.densities[0];
        EXPECT_EQ(scale.pattern, c.pattern) << c.densities[0];
    }
}

// An empty list, zeros alone and NaN give no usable greatest value, yet the maximum must stay
// above zero so that a density can still be divided by it.
TEST(DensityScale, NoPowerKeepsASmallScale) {
    for (const std::vector<double>& nothing :
         {std::vector<double> {}, std::vector<double> {0.0, 0.0}, std::vector<double> {std::numeric_limits<double>::quiet_NaN()}}) {
        const DensityScale scale = densityScale(nothing);
        EXPECT_GT(scale.maximum, 0.0);
        EXPECT_DOUBLE_EQ(scale.interval * 5, scale.maximum);
    }
}
