#include "views/RrPairedPlotValues.h"

#include "analysis/TTrend.h"

namespace zazudi::views {

int RrPairedPlotValues::count() const { return rrSeries_ ? rrSeries_->count() : 0; }

double RrPairedPlotValues::x(int i) const { return rrSeries_->y(i); }

double RrPairedPlotValues::y(int i) const { return intervalSeries_ ? intervalSeries_->y(i) : 0.0; }

} // namespace zazudi::views
