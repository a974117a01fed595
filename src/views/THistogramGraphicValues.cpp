#include "views/THistogramGraphicValues.h"

#include <limits>

#include "analysis/TTrend.h"

namespace zazudi::views {

int THistogramGraphicValues::count() const { return series ? series->count() : 0; }

// A value that is not a number falls into no bin.
double THistogramGraphicValues::value(int i) const {
    return series->hasValue(i) ? series->y(i) : std::numeric_limits<double>::quiet_NaN();
}

} // namespace zazudi::views
