#pragma once

#include <functional>

#include "analysis/TExtremeGroupTrend.h"

namespace zazudi::analysis {

// The largest value added into each bin.
class TMaxGroupTrend : public TExtremeGroupTrend<std::greater<double>> {
public:
    explicit TMaxGroupTrend(std::int32_t tag = 0, std::string caption = {});
};

} // namespace zazudi::analysis
