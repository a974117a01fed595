#pragma once

#include "views/RrPairedPlotValues.h"

namespace zazudi::views {

// A channel's per-minute rate-corrected QT averages ("QTC_TREND") against the per-minute RR
// averages ("RR_TREND").
class TQTcvsRRPlotGraphicValues final : public RrPairedPlotValues {
public:
    TQTcvsRRPlotGraphicValues(const analysis::TTrend* qtcSeries, const analysis::TTrend* rrSeries) noexcept
        : RrPairedPlotValues(qtcSeries, rrSeries) {}

    const analysis::TTrend* qtcSeries() const noexcept { return intervalSeries_; }
    const analysis::TTrend* rrSeries() const noexcept { return rrSeries_; }
};

} // namespace zazudi::views
