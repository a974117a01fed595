/*
 * Counts directly in binValues, so the bins need no second array.
 */
#include "analysis/TCountGroupTrend.h"

namespace zazudi::analysis {

TCountGroupTrend::TCountGroupTrend(std::int32_t tag, std::string caption) : TGroupTrend(tag, std::move(caption)) {}

// Empty because reset() has zeroed binValues before this call.
void TCountGroupTrend::resetBins() {}

void TCountGroupTrend::accumulate(int bin, double) { binValues[static_cast<std::size_t>(bin)] += 1.0; }

} // namespace zazudi::analysis
