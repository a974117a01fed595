#pragma once

#include "components/TPlotGraphic.h"

namespace zazudi::analysis {
class TTrend;
}

namespace zazudi::views {

// A per-minute interval series plotted against the per-minute RR series of the same recording:
// point k pairs the two averages of minute k (x the RR, y the interval). A minute without both
// averages has no point: its x and y are not numbers, which the chart skips, where zeros would
// plot as measures. Both series are borrowed and have the same bins; without the RR series (null)
// there are no points, and without the interval series every point is skipped.
class RrPairedPlotValues : public components::TPlotGraphic::IPlotValues {
public:
    int count() const override;
    double x(int i) const override;
    double y(int i) const override;

protected:
    RrPairedPlotValues(const analysis::TTrend* intervalSeries, const analysis::TTrend* rrSeries) noexcept
        : intervalSeries_(intervalSeries), rrSeries_(rrSeries) {}
    ~RrPairedPlotValues() = default;

    bool paired(int i) const;

    const analysis::TTrend* intervalSeries_;
    const analysis::TTrend* rrSeries_;
};

} // namespace zazudi::views
