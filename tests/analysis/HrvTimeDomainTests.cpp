/*
 * Checks the time-domain interval measures against figures worked out by hand. Each small series
 * goes through the code under test together with a time span, or is added to grouped trends of 300
 * s bins whose indexes are then read. Intervals go in as seconds and the results come out in
 * milliseconds or percent. The degenerate cases, with a single point or no filled bin, must give
 * exactly 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "analysis/HrvTimeDomain.h"
#include "analysis/TAvgGroupTrend.h"
#include "analysis/TStDevGroupTrend.h"

using namespace zazudi::analysis;

namespace {

// One point a second from t = 1 s.
TTrend seriesOf(const std::vector<double>& values) {
    TTrend series;
    for (std::size_t i = 0; i < values.size(); ++i) series.add(static_cast<double>(i + 1), values[i]);
    return series;
}

} // namespace

TEST(HrvTimeDomain, MeanAndSdnnArePopulationFiguresInMilliseconds) {
    const TTrend nn = seriesOf({0.8, 0.9, 1.0, 0.9});
    const MeanAndSdnn all = computeMeanAndSdnn(nn, spanBetween(0.0, 10.0));
    // The intervals sum to 3.6 s, so the mean is 0.9 s. The squared deviations sum to 0.02, and
    // the square root of 0.02 / 4 is 0.0707 s.
    EXPECT_NEAR(all.meanMs, 900.0, 1e-9);
    EXPECT_NEAR(all.sdnnMs, 70.710678118654755, 1e-9);  // divides by 4, not 3

    // The span from 2.5 s keeps the points at 3 s and 4 s, 1.0 and 0.9, each 50 ms from their
    // mean.
    const MeanAndSdnn lastTwo = computeMeanAndSdnn(nn, spanBetween(2.5, 10.0));
    EXPECT_NEAR(lastTwo.meanMs, 950.0, 1e-9);
    EXPECT_NEAR(lastTwo.sdnnMs, 50.0, 1e-9);

    // Only the point at 4 s remains, and one interval gives 0 for the mean as well, not 900.
    const MeanAndSdnn one = computeMeanAndSdnn(nn, spanBetween(3.5, 10.0));
    EXPECT_EQ(one.meanMs, 0.0);
    EXPECT_EQ(one.sdnnMs, 0.0);
}

TEST(HrvTimeDomain, EqualIntervalsHaveNoDeviation) {
    const MeanAndSdnn equal = computeMeanAndSdnn(seriesOf({0.81, 0.81, 0.81}), spanBetween(0.0, 10.0));
    EXPECT_NEAR(equal.meanMs, 810.0, 1e-9);
    EXPECT_NEAR(equal.sdnnMs, 0.0, 1e-4);  // the one-pass variance leaves a rounding residue
}

TEST(HrvTimeDomain, Pnn50CountsDifferencesStrictlyBeyond50Milliseconds) {
    // A difference of exactly 50 ms either way is not beyond.
    const TTrend diffs = seriesOf({0.048, -0.048, 0.052, -0.052, 0.05, -0.05});
    const RmssdAndPnn50 result = computeRmssdAndPnn50(diffs, spanBetween(0.0, 10.0));
    EXPECT_NEAR(result.pnn50Percent, 2 * 100.0 / 6, 1e-12);
    const double squares = 2 * 0.048 * 0.048 + 2 * 0.052 * 0.052 + 2 * 0.05 * 0.05;
    EXPECT_NEAR(result.rmssdMs, std::sqrt(squares / 6) * 1000.0, 1e-9);

    // The lone difference of 200 ms is well beyond 50 ms, yet one point is too few for either
    // figure.
    EXPECT_EQ(computeRmssdAndPnn50(seriesOf({0.2}), spanBetween(0.0, 10.0)).rmssdMs, 0.0);
    EXPECT_EQ(computeRmssdAndPnn50(seriesOf({0.2}), spanBetween(0.0, 10.0)).pnn50Percent, 0.0);
}

TEST(HrvTimeDomain, FiveMinuteIndexesSkipEmptyBins) {
    TAvgGroupTrend means;
    TStDevGroupTrend deviations;
    means.init(300.0, 4);
    deviations.init(300.0, 4);
    // Bin 0: 800 and 900; bin 1 empty; bin 2: 1000 alone (deviation 0); bin 3: 700 and 700.
    for (const auto& [t, ms] : std::vector<std::pair<double, double>> {
             {10, 800}, {20, 900}, {610, 1000}, {910, 700}, {920, 700}}) {
        means.add(t, ms);
        deviations.add(t, ms);
    }
    // Means 850, 1000 and 700: population deviation of three values.
    const double m = (850.0 + 1000.0 + 700.0) / 3;
    const double sd = std::sqrt(((850 - m) * (850 - m) + (1000 - m) * (1000 - m) + (700 - m) * (700 - m)) / 3);
    EXPECT_NEAR(sdannIndex(means), sd, 1e-9);
    // Bin 0 deviates by 50 around 850. The zeros of bins 2 and 3 stay out of the divisor,
    // otherwise the index would be 50 / 3.
    EXPECT_NEAR(sdnnIndex(deviations), 50.0, 1e-9);  // only bin 0 has a deviation above 0

    TAvgGroupTrend empty;
    empty.init(300.0, 3);
    EXPECT_EQ(sdannIndex(empty), 0.0);
    TStDevGroupTrend single;
    single.init(300.0, 3);
    single.add(10.0, 800.0);
    EXPECT_EQ(sdnnIndex(single), 0.0);
}
