#include "views/THistogramGraphicValues.h"

#include "analysis/TTrend.h"

namespace zazudi::views {

int THistogramGraphicValues::count() const { return series ? series->count() : 0; }

// A value that is not a number falls into no bin.
double THistogramGraphicValues::value(int i) const { return series->chartValue(i); }

} // namespace zazudi::views
