#include "analysis/TMedianGroupTrend.h"

#include <algorithm>

namespace zazudi::analysis {

TMedianGroupTrend::TMedianGroupTrend(std::int32_t tag, std::string caption) : TGroupTrend(tag, std::move(caption)) {}

void TMedianGroupTrend::resetBins() {
    // Emptied in place: the sample lists keep their room from one run to the next.
    binSamples.resize(static_cast<std::size_t>(binCount));
    for (auto& samples : binSamples) samples.clear();
}

void TMedianGroupTrend::accumulate(int bin, double value) {
    const auto b = static_cast<std::size_t>(bin);
    auto& samples = binSamples[b];
    // At the number of held values strictly smaller than the new one.
    samples.insert(std::lower_bound(samples.begin(), samples.end(), value), value);
    binValues[b] = samples[samples.size() / 2];
}

} // namespace zazudi::analysis
