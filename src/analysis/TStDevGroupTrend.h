#pragma once

#include <vector>

#include "analysis/TGroupTrend.h"

namespace zazudi::analysis {

// The population standard deviation (divided by n) of the values added into each bin; 0.0 for
// a bin with a single value.
class TStDevGroupTrend : public TGroupTrend {
public:
    explicit TStDevGroupTrend(std::int32_t tag = 0, std::string caption = {});

    std::vector<double> binSums;
    std::vector<double> binSquareSums;
    std::vector<int> binCounts;

protected:
    void resetBins() override;
    void accumulate(int bin, double value) override;
    bool binHasValue(int bin) const override { return binCounts[static_cast<std::size_t>(bin)] > 0; }
};

} // namespace zazudi::analysis
