#pragma once

#include "views/RrPairedPlotValues.h"

namespace zazudi::views {

// A channel's per-minute QT averages ("QT_TREND") against the per-minute RR averages ("RR_TREND").
class TQTvsRRPlotGraphicValues final : public RrPairedPlotValues {
public:
    TQTvsRRPlotGraphicValues(const analysis::TTrend* qtSeries, const analysis::TTrend* rrSeries) noexcept
        : RrPairedPlotValues(qtSeries, rrSeries) {}

    const analysis::TTrend* qtSeries() const noexcept { return intervalSeries_; }
    const analysis::TTrend* rrSeries() const noexcept { return rrSeries_; }
};

} // namespace zazudi::views
