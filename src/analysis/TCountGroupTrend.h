#pragma once

#include "analysis/TGroupTrend.h"

namespace zazudi::analysis {

// The number of values added into each bin; the values themselves are ignored.
class TCountGroupTrend : public TGroupTrend {
public:
    explicit TCountGroupTrend(std::int32_t tag = 0, std::string caption = {});

protected:
    void resetBins() override;
    void accumulate(int bin, double value) override;
    bool binHasValue(int) const override { return true; }
};

} // namespace zazudi::analysis
