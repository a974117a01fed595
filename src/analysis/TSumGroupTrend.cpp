/*
 * Adds each value straight into its bin of binValues, which is the only state, so there is nothing
 * further to reset.
 */
#include "analysis/TSumGroupTrend.h"

namespace zazudi::analysis {

TSumGroupTrend::TSumGroupTrend(std::int32_t tag, std::string caption) : TGroupTrend(tag, std::move(caption)) {}

void TSumGroupTrend::resetBins() {}

void TSumGroupTrend::accumulate(int bin, double value) { binValues[static_cast<std::size_t>(bin)] += value; }

} // namespace zazudi::analysis
