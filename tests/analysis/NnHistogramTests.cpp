/*
 * Checks the histogram of intervals, with its mode, triangular index and best-fitting triangle, on
 * series whose bins are known in advance. Bins are 1/128 s wide and run from 0 to 511, so they
 * cover intervals below 4 s. The triangle search is also compared with a slow reference that tries
 * every pair of base points, and the two must agree on ties as well as on the error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "analysis/NnHistogram.h"

using namespace zazudi::analysis;

namespace {

TTrend seriesOf(const std::vector<double>& nn) {
    TTrend series;
    for (std::size_t i = 0; i < nn.size(); ++i) series.add(static_cast<double>(i), nn[i]);
    return series;
}

// Intervals in the middle of each listed bin, count times each.
TTrend seriesInBins(const std::vector<std::pair<int, int>>& binCounts) {
    // Bin 100 gives 100.5 / 128 = 0.78515625 s, half a bin from either edge, so rounding cannot
    // push an interval into a neighbouring bin.
    std::vector<double> nn;
    for (const auto& [bin, count] : binCounts)
        for (int i = 0; i < count; ++i) nn.push_back((bin + 0.5) / NnHistogram::binsPerSecond);
    return seriesOf(nn);
}

// Every pair n < p < m tried in order, as the measure is defined.
NnHistogram::Triangle exhaustiveTriangle(const NnHistogram& histogram) {
    // The apex is fixed at the mode and only the feet n and m vary. A mode in bin 0 or 511 leaves
    // no pair to try, and the default triangle would come back.
    const int p = histogram.modeBin();
    const std::int64_t h = histogram.modeCount();
    NnHistogram::Triangle best;
    bool found = false;
    for (int n = 0; n < p; ++n) {
        for (int m = p + 1; m < NnHistogram::binCount; ++m) {
            std::int64_t error = 0;
            for (int j = 0; j < NnHistogram::binCount; ++j) {
                std::int64_t q = 0;
                // Multiplying before the truncating division keeps the slope: with h = 7, n = 97
                // and p = 100, bins 98, 99 and 100 get 2, 4 and 7. Dividing first would change
                // these heights and so the errors compared.
                if (j > n && j <= p) q = (j - n) * h / (p - n);
                else if (j > p && j < m) q = (m - j) * h / (m - p);
                const std::int64_t d = q - histogram.count(j);
                error += d * d;
            }
            // The strict comparison keeps the first of equal errors, that is the lowest n and then
            // the lowest m. The fast search has to break ties the same way to pass.
            if (!found || error < best.error) best = {n, m, error};
            found = true;
        }
    }
    return best;
}

} // namespace

TEST(NnHistogram, EqualIntervalsGiveIndexOneAndTheNarrowestTriangle) {
    const NnHistogram histogram(seriesOf(std::vector<double>(300, 0.8)));
    EXPECT_EQ(histogram.modeBin(), 102);  // 0.8 s x 128
    EXPECT_EQ(histogram.modeCount(), 300);
    EXPECT_EQ(histogram.triangularIndex(), 1.0);
    const auto triangle = histogram.bestTriangle();
    ASSERT_TRUE(triangle);
    // The feet are the direct neighbours of the mode. The triangle is 0 there and 300 at the apex,
    // which is exactly the histogram, hence the error of 0.
    EXPECT_EQ(triangle->n, 101);
    EXPECT_EQ(triangle->m, 103);
    EXPECT_EQ(triangle->error, 0);
    EXPECT_EQ(histogram.tinn(), 15.0);  // 2 x 7.8125 ms rounded down
}

TEST(NnHistogram, TheLowerOfTwoEqualBinsIsTheMode) {
    const NnHistogram histogram(seriesInBins({{90, 5}, {100, 7}, {110, 7}}));
    EXPECT_EQ(histogram.modeBin(), 100);
    EXPECT_EQ(histogram.modeCount(), 7);
}

TEST(NnHistogram, IntervalsOfFourSecondsOrMoreCountOnlyInTheIndex) {
    std::vector<double> nn(10, 0.8);
    nn.push_back(4.0);
    nn.push_back(5.5);
    const NnHistogram histogram(seriesOf(nn));
    // 4.0 s x 128 is 512, one past the last bin, and it must not be clamped into bin 511.
    EXPECT_EQ(histogram.count(511), 0);
    EXPECT_EQ(histogram.modeCount(), 10);
    EXPECT_EQ(histogram.triangularIndex(), 1.0);  // 12 / 10 rounded down
    const NnHistogram spread(seriesOf({0.5, 0.6, 0.7, 0.8, 4.5}));
    // Each interval below 4 s has a bin to itself, so the highest count is 1. The 4.5 s interval
    // still counts in the total, giving 5 / 1.
    EXPECT_EQ(spread.triangularIndex(), 5.0);
}

TEST(NnHistogram, AModeInAnEdgeBinOrNoIntervalGivesNoTinn) {
    // Both short intervals fall in bin 0 (0.002 x 128 = 0.256), so no bin is left below the mode
    // for n.
    const NnHistogram first(seriesOf({0.001, 0.002, 0.5}));
    EXPECT_EQ(first.modeBin(), 0);
    EXPECT_FALSE(first.bestTriangle());
    EXPECT_EQ(first.tinn(), 0.0);

    const NnHistogram last(seriesOf({3.999, 3.998, 0.5}));
    EXPECT_EQ(last.modeBin(), 511);
    EXPECT_EQ(last.tinn(), 0.0);

    const NnHistogram empty(seriesOf({}));
    EXPECT_EQ(empty.triangularIndex(), 0.0);
    EXPECT_EQ(empty.tinn(), 0.0);
}

TEST(NnHistogram, TheBestTriangleIsTheOneEveryPairWouldFind) {
    std::mt19937 random(20240613);
    // Histograms with the mode near either end (where trying every pair stays affordable), some
    // with a mode count of a few, where the truncating division makes many triangles tie.
    for (const double centre : {0.3, 3.7}) {
        // A centre of 0.3 s puts the mode near bin 38, which leaves about 38 x 473 pairs of 512
        // bins each. A mode in the middle would need over three times as many.
        for (const int count : {15, 3000}) {
            std::normal_distribution<double> nn(centre, 0.04);
            std::vector<double> values;
            for (int i = 0; i < count; ++i) values.push_back(nn(random));
            const NnHistogram histogram(seriesOf(values));
            const auto fast = histogram.bestTriangle();
            ASSERT_TRUE(fast) << centre << " s, " << count;
            const NnHistogram::Triangle reference = exhaustiveTriangle(histogram);
            EXPECT_EQ(fast->n, reference.n) << centre << " s, " << count;
            EXPECT_EQ(fast->m, reference.m) << centre << " s, " << count;
            EXPECT_EQ(fast->error, reference.error) << centre << " s, " << count;
        }
    }
}
