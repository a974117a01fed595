#include <gtest/gtest.h>

#include <array>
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

// Across the edges of the blocks, and with a block missing, the positions found are those the
// one-position tests pass on the samples as the three blocks lay them out.
TEST(ScaleSamples, ExtremaAcrossBlocksAreThoseOfTheLaidOutSamples) {
    std::mt19937 random(4u);
    std::uniform_int_distribution<int> level(-4, 4);
    std::array<std::vector<double>, 3> blocks;
    for (auto& block : blocks) {
        block.resize(16);
        for (double& v : block) v = level(random) * 0.5;
    }
    for (const bool withNext : {true, false}) {
        const beats::ScaleSamples w(blocks[0].data(), blocks[1].data(), withNext ? blocks[2].data() : nullptr, 16);
        for (int farthest = 2; farthest <= 4; ++farthest) {
            for (int first = -12; first <= 20; first += 3) {
                for (int last = first - 1; last <= 28; last += 4) {
                    std::vector<int> expected;
                    for (int p = first; p <= last; ++p) {
                        bool extremum = false;
                        for (int d = 2; d <= farthest; ++d) extremum = extremum || w.isExtremum(p, d);
                        if (std::abs(w[p]) >= 1.0 && extremum) expected.push_back(p);
                    }
                    std::vector<int> found{-100};
                    w.extrema(first, last, 1.0, farthest, found);
                    expected.insert(expected.begin(), -100);
                    EXPECT_EQ(found, expected) << withNext << " " << farthest << " " << first << ".." << last;
                }
            }
        }
    }
}
