/*
 * Derives plot points from a spectrum on demand, storing none.
 */
#include "views/TPSDPlotGraphicValues.h"

#include "analysis/TValueArray.h"

namespace zazudi::views {

int TPSDPlotGraphicValues::count() const { return spectrum ? static_cast<int>(spectrum->values.size()) : 0; }

// Needs a non-empty spectrum, as count() is the divisor: with 4 values, point 3 falls at 0.375.
double TPSDPlotGraphicValues::x(int i) const { return i * 0.5 / count(); }

double TPSDPlotGraphicValues::y(int i) const {
    return i >= 0 && i < count() ? spectrum->values[static_cast<std::size_t>(i)] : 0.0;
}

} // namespace zazudi::views
