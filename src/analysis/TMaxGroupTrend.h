#pragma once

#include <vector>

#include "analysis/TGroupTrend.h"

namespace zazudi::analysis {

// The largest value added into each bin.
class TMaxGroupTrend : public TGroupTrend {
public:
    explicit TMaxGroupTrend(std::int32_t tag = 0, std::string caption = {});

    std::vector<bool> binEmpty;  // true while the bin has received no value

protected:
    void resetBins() override;
    void accumulate(int bin, double value) override;
};

} // namespace zazudi::analysis
