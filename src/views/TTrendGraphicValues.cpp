#include "views/TTrendGraphicValues.h"

#include "analysis/TTrend.h"

namespace zazudi::views {
namespace {
constexpr double kDaysPerSecond = 1.0 / 86400.0;
}

int TTrendGraphicValues::count() const { return series ? series->count() : 0; }

double TTrendGraphicValues::time(int i) const {
    const double days = series->x(i) * kDaysPerSecond;
    return origin + days;
}

// The chart leaves a gap where the series holds no value.
double TTrendGraphicValues::value(int i) const { return series->chartValue(i); }

} // namespace zazudi::views
