#pragma once

#include "components/TPlotGraphic.h"

namespace zazudi::analysis {
class TTrend;
}

namespace zazudi::views {

// The NN intervals of the "HRV" analysis ("NN_TREND") as the Lorenz plot's points: point i is
// (NN(i), NN(i-1)), the interval against the one stored before it (whether or not a beat without
// an NN interval lay between), and the first point is (NN(0), 0). No series (null) has no points.
class TLorenzPlotGraphicValues final : public components::TPlotGraphic::IPlotValues {
public:
    explicit TLorenzPlotGraphicValues(const analysis::TTrend* series) noexcept : series(series) {}

    int count() const override;
    double x(int i) const override;
    double y(int i) const override;

    const analysis::TTrend* const series;
};

} // namespace zazudi::views
