#pragma once

#include <vector>

#include "analysis/TGroupTrend.h"

namespace zazudi::analysis {

// The median of the values added into each bin; of an even number of values the upper of the two
// middle ones, not their mean. Every value is kept, in ascending order: it serves half-minute bins
// of a few dozen beats.
class TMedianGroupTrend : public TGroupTrend {
public:
    explicit TMedianGroupTrend(std::int32_t tag = 0, std::string caption = {});

    std::vector<std::vector<double>> binSamples;

protected:
    void resetBins() override;
    void accumulate(int bin, double value) override;
    bool binHasValue(int bin) const override { return !binSamples[static_cast<std::size_t>(bin)].empty(); }
};

} // namespace zazudi::analysis
