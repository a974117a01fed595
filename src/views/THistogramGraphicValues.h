#pragma once

#include "components/THistogramGraphic.h"

namespace zazudi::analysis {
class TTrend;
}

namespace zazudi::views {

// The values of one result series, without their times, for a histogram to count. Read at every
// recount, so the histogram of a results update counts the refilled series. No series (null, a key
// the analysis lacks) has no values, and an empty bin of a binned series (a minute without beats to
// average) is counted nowhere.
class THistogramGraphicValues final : public components::THistogramGraphic::IHistogramValues {
public:
    explicit THistogramGraphicValues(const analysis::TTrend* series) noexcept : series(series) {}

    int count() const override;
    double value(int i) const override;

    const analysis::TTrend* const series;
};

} // namespace zazudi::views
