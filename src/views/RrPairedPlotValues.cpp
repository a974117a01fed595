/*
 * Serves paired series values as plot points, with the RR series alone setting their number.
 */
#include "views/RrPairedPlotValues.h"

#include <limits>

#include "analysis/TTrend.h"

namespace zazudi::views {

int RrPairedPlotValues::count() const { return rrSeries_ ? rrSeries_->count() : 0; }

namespace {
constexpr double kNoPoint = std::numeric_limits<double>::quiet_NaN();
}

// Dereferences the RR series unchecked, so i must be below count(), which is 0 without that
// series.
bool RrPairedPlotValues::paired(int i) const {
    return intervalSeries_ && analysis::bothHaveValue(*rrSeries_, *intervalSeries_, i);
}

double RrPairedPlotValues::x(int i) const { return paired(i) ? rrSeries_->y(i) : kNoPoint; }

double RrPairedPlotValues::y(int i) const { return paired(i) ? intervalSeries_->y(i) : kNoPoint; }

} // namespace zazudi::views
