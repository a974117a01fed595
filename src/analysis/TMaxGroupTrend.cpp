#include "analysis/TMaxGroupTrend.h"

namespace zazudi::analysis {

TMaxGroupTrend::TMaxGroupTrend(std::int32_t tag, std::string caption) : TGroupTrend(tag, std::move(caption)) {}

void TMaxGroupTrend::resetBins() { binEmpty.assign(static_cast<std::size_t>(binCount), true); }

void TMaxGroupTrend::accumulate(int bin, double value) {
    const auto b = static_cast<std::size_t>(bin);
    if (binEmpty[b]) {
        binValues[b] = value;
        binEmpty[b] = false;
    } else if (value > binValues[b]) {
        binValues[b] = value;
    }
}

} // namespace zazudi::analysis
