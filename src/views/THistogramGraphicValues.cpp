#include "views/THistogramGraphicValues.h"

#include "analysis/TTrend.h"

namespace zazudi::views {

int THistogramGraphicValues::count() const { return series ? series->count() : 0; }

double THistogramGraphicValues::value(int i) const { return series->y(i); }

} // namespace zazudi::views
