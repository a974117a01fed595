#pragma once

#include <functional>

#include "analysis/TExtremeGroupTrend.h"

namespace zazudi::analysis {

// The smallest value added into each bin.
class TMinGroupTrend : public TExtremeGroupTrend<std::less<double>> {
public:
    explicit TMinGroupTrend(std::int32_t tag = 0, std::string caption = {});
};

} // namespace zazudi::analysis
