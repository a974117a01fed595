#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "beats/ScaleSamples.h"

using namespace zazudi;

// The scan finds exactly the positions that the one-position tests pass, also with ties between
// neighbours (coarse values), signed zeros, values at the threshold and spans of every length
// around the four positions it takes at once.
TEST(ScaleSamples, FindExtremaFindsThePositionsThatPassTheTestsOneByOne) {
    std::mt19937 random(3u);
    std::uniform_int_distribution<int> level(-4, 4);
    std::vector<double> w(64);
    for (double& v : w) v = level(random) * 0.5;
    w[20] = -0.0;
    w[30] = 1.0;
    for (const double threshold : {0.0, 1.0, 1.5}) {
        for (int farthest = 2; farthest <= 4; ++farthest) {
            for (int first = 4; first <= 12; ++first) {
                for (int last = first - 1; last <= 59; last += 5) {
                    std::vector<int> expected;
                    for (int p = first; p <= last; ++p) {
                        bool extremum = false;
                        for (int d = 2; d <= farthest; ++d) extremum = extremum || beats::isExtremumAt(w.data(), p, d);
                        if (std::abs(w[static_cast<std::size_t>(p)]) >= threshold && extremum) expected.push_back(p);
                    }
                    std::vector<int> found{-1};
                    beats::findExtrema(w.data(), first, last, threshold, farthest, found);
                    expected.insert(expected.begin(), -1);
                    EXPECT_EQ(found, expected) << threshold << " " << farthest << " " << first << ".." << last;
                }
            }
        }
    }
}

// A span one block holds is read in place; one across two blocks, or in a block that does not
// exist, is not.
TEST(ScaleSamples, RangeInBlockOnlyWithinOneExistingBlock) {
    const std::vector<double> previous{1, 2, 3, 4};
    const std::vector<double> current{5, 6, 7, 8};
    const beats::ScaleSamples w(previous.data(), current.data(), nullptr, 4);
    EXPECT_EQ(w.rangeInBlock(-4, -1), previous.data());
    EXPECT_EQ(w.rangeInBlock(1, 3), current.data() + 1);
    EXPECT_EQ(w.rangeInBlock(-1, 0), nullptr);
    EXPECT_EQ(w.rangeInBlock(4, 5), nullptr);
    EXPECT_EQ(w.rangeInBlock(-5, -4), nullptr);
}
