#pragma once

#include <vector>

#include "analysis/TGroupTrend.h"

namespace zazudi::analysis {

// The arithmetic mean of the values added into each bin.
class TAvgGroupTrend : public TGroupTrend {
public:
    explicit TAvgGroupTrend(std::int32_t tag = 0, std::string caption = {});

    std::vector<double> binSums;
    std::vector<int> binCounts;

protected:
    void resetBins() override;
    void accumulate(int bin, double value) override;
    bool binHasValue(int bin) const override { return binCounts[static_cast<std::size_t>(bin)] > 0; }
};

} // namespace zazudi::analysis
