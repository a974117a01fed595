/*
 * Stores a series as two parallel vectors that add, reserve and reset change together, while reads
 * and setY go through one bounds check.
 */
#include "analysis/TTrend.h"

#include <limits>

namespace zazudi::analysis {
namespace {

// The sign is tested before the cast, which would turn -1 into a huge index.
bool inRange(int i, const std::vector<double>& values) { return i >= 0 && static_cast<std::size_t>(i) < values.size(); }

} // namespace

TTrend::TTrend(std::int32_t tag, std::string caption) : TResult(resultKinds::trend, tag, std::move(caption)) {}

void TTrend::reset() {
    xValues.clear();
    yValues.clear();
}

void TTrend::reserve(std::size_t points) {
    xValues.reserve(points);
    yValues.reserve(points);
}

void TTrend::add(double x, double y) {
    xValues.push_back(x);
    yValues.push_back(y);
}

int TTrend::count() const { return static_cast<int>(xValues.size()); }

double TTrend::x(int i) const { return inRange(i, xValues) ? xValues[static_cast<std::size_t>(i)] : 0.0; }

double TTrend::y(int i) const { return inRange(i, yValues) ? yValues[static_cast<std::size_t>(i)] : 0.0; }

bool TTrend::hasValue(int i) const { return inRange(i, yValues); }

// Goes through the virtual hasValue and y, so a derived series gets the right gaps without
// overriding this.
double TTrend::chartValue(int i) const { return hasValue(i) ? y(i) : std::numeric_limits<double>::quiet_NaN(); }

void TTrend::setY(int i, double y) {
    if (inRange(i, yValues)) yValues[static_cast<std::size_t>(i)] = y;
}

} // namespace zazudi::analysis
