/*
 * Keeps a running sum, sum of squares and count per bin, and rewrites the bin's deviation in
 * binValues on each add, so no finishing pass is needed.
 */
#include "analysis/TStDevGroupTrend.h"

#include <cmath>

namespace zazudi::analysis {

TStDevGroupTrend::TStDevGroupTrend(std::int32_t tag, std::string caption) : TGroupTrend(tag, std::move(caption)) {}

void TStDevGroupTrend::resetBins() {
    binSums.assign(static_cast<std::size_t>(binCount), 0.0);
    binSquareSums.assign(static_cast<std::size_t>(binCount), 0.0);
    binCounts.assign(static_cast<std::size_t>(binCount), 0);
}

void TStDevGroupTrend::accumulate(int bin, double value) {
    const auto b = static_cast<std::size_t>(bin);
    binSums[b] += value;
    binSquareSums[b] += value * value;
    binCounts[b] += 1;
    const double n = binCounts[b];
    // Mean of squares minus squared mean: 2 and 4 give (20 - 36 / 2) / 2 = 1.
    const double variance = (binSquareSums[b] - binSums[b] * binSums[b] / n) / n;
    // Rounding can leave a tiny negative variance, whose root would be NaN.
    binValues[b] = variance > 0.0 ? std::sqrt(variance) : 0.0;
}

} // namespace zazudi::analysis
