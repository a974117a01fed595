#pragma once

#include "components/TTrendGraphic.h"

namespace zazudi::analysis {
class TTrend;
}

namespace zazudi::views {

// One result series of an analysis as a trend chart's samples over clock time. Every call reads the
// series as it is now, so a chart redrawn after a results update (which refills the same series in
// place) shows the new values through the same adapter. A view hands no series (null) for a key its
// analysis lacks: such an adapter has no samples.
class TTrendGraphicValues final : public components::TTrendGraphic::ITrendValues {
public:
    // x = 0 of the series falls on origin (days since 1899-12-30); the series is borrowed.
    TTrendGraphicValues(const analysis::TTrend* series, double origin) noexcept : series(series), origin(origin) {}

    int count() const override;
    // origin + x(i) seconds as days: the product x(i) × (1/86400) rounded first, then the sum, so
    // that point 0 of a binned series falls on the origin exactly.
    double time(int i) const override;
    // Not a number where the series holds no value (a minute without beats to average).
    double value(int i) const override;

    const analysis::TTrend* const series;
    const double origin;
};

} // namespace zazudi::views
