#pragma once

#include "analysis/TGroupTrend.h"

namespace zazudi::analysis {

// The sum of the values added into each bin.
class TSumGroupTrend : public TGroupTrend {
public:
    explicit TSumGroupTrend(std::int32_t tag = 0, std::string caption = {});

protected:
    void resetBins() override;
    void accumulate(int bin, double value) override;
    bool binHasValue(int) const override { return true; }
};

} // namespace zazudi::analysis
