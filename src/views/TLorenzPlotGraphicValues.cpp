/*
 * Serves consecutive values of one series as point pairs; only count() tests for null, so x and y
 * need i below it.
 */
#include "views/TLorenzPlotGraphicValues.h"

#include "analysis/TTrend.h"

namespace zazudi::views {

int TLorenzPlotGraphicValues::count() const { return series ? series->count() : 0; }

double TLorenzPlotGraphicValues::x(int i) const { return series->y(i); }

double TLorenzPlotGraphicValues::y(int i) const { return i >= 1 ? series->y(i - 1) : 0.0; }

} // namespace zazudi::views
