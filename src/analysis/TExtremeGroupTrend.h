#pragma once

#include <vector>

#include "analysis/TGroupTrend.h"

namespace zazudi::analysis {

// The one value of each bin that Better prefers to every other (the smallest, the largest). The
// first value into an empty bin is taken whatever it is; later ones replace it only when strictly
// better, so of equal values the first stays.
template <typename Better>
class TExtremeGroupTrend : public TGroupTrend {
public:
    std::vector<bool> binEmpty;  // true while the bin has received no value

protected:
    TExtremeGroupTrend(std::int32_t tag, std::string caption) : TGroupTrend(tag, std::move(caption)) {}

    void resetBins() override { binEmpty.assign(static_cast<std::size_t>(binCount), true); }

    bool binHasValue(int bin) const override { return !binEmpty[static_cast<std::size_t>(bin)]; }
    void accumulate(int bin, double value) override {
        const auto b = static_cast<std::size_t>(bin);
        if (binEmpty[b] || Better {}(value, binValues[b])) {
            binValues[b] = value;
            binEmpty[b] = false;
        }
    }
};

} // namespace zazudi::analysis
