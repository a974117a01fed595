#pragma once

#include <vector>

#include "components/PlotValues.h"

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::tools {

// The Lorenz plot of a processed study: each valid beat's RR interval (x, s) against the next valid
// beat's (y, s), taken once, as the HRV view hands its successive intervals to the plot chart.
class DayLorenzPoints : public components::PlotValues {
public:
    explicit DayLorenzPoints(study::TZazudiStudy& study);

    int count() const override { return rr_.empty() ? 0 : static_cast<int>(rr_.size()) - 1; }
    double x(int i) const override { return rr_[static_cast<std::size_t>(i)]; }
    double y(int i) const override { return rr_[static_cast<std::size_t>(i) + 1]; }

private:
    std::vector<double> rr_;
};

} // namespace zazudi::tools
