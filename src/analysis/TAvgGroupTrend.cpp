/*
 * Holds each bin's mean as a running sum and count, so a new value costs one division and no
 * earlier value is stored.
 */
#include "analysis/TAvgGroupTrend.h"

namespace zazudi::analysis {

TAvgGroupTrend::TAvgGroupTrend(std::int32_t tag, std::string caption) : TGroupTrend(tag, std::move(caption)) {}

void TAvgGroupTrend::resetBins() {
    binSums.assign(static_cast<std::size_t>(binCount), 0.0);
    binCounts.assign(static_cast<std::size_t>(binCount), 0);
}

void TAvgGroupTrend::accumulate(int bin, double value) {
    const auto b = static_cast<std::size_t>(bin);
    binSums[b] += value;
    binCounts[b] += 1;
    // The count is already at least 1 here. Adding 800 and then 900 leaves 800, then 1700 / 2 =
    // 850.
    binValues[b] = binSums[b] / binCounts[b];
}

} // namespace zazudi::analysis
