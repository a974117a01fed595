#pragma once

#include "components/TPlotGraphic.h"

namespace zazudi::analysis {
class TTrend;
}

namespace zazudi::views {

// A per-minute interval series plotted against the per-minute RR series of the same recording:
// point k pairs the two averages of minute k (x the RR, y the interval), a minute without data
// giving its zeros like any other. Both series are borrowed and have the same bins; without the
// RR series (null) there are no points, and without the interval series every y is 0.
class RrPairedPlotValues : public components::TPlotGraphic::IPlotValues {
public:
    int count() const override;
    double x(int i) const override;
    double y(int i) const override;

protected:
    RrPairedPlotValues(const analysis::TTrend* intervalSeries, const analysis::TTrend* rrSeries) noexcept
        : intervalSeries_(intervalSeries), rrSeries_(rrSeries) {}
    ~RrPairedPlotValues() = default;

    const analysis::TTrend* intervalSeries_;
    const analysis::TTrend* rrSeries_;
};

} // namespace zazudi::views
