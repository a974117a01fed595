/*
 * Maps an x to its bin and guards the bin range, leaving the statistic to the subclass through
 * resetBins and accumulate.
 */
#include "analysis/TGroupTrend.h"

#include <algorithm>

namespace zazudi::analysis {

TGroupTrend::TGroupTrend(std::int32_t tag, std::string caption) : TTrend(tag, std::move(caption)) {}

void TGroupTrend::init(double width, int count) {
    binWidth = width;
    binCount = std::max(count, 0);
    reset();
}

void TGroupTrend::reset() {
    // Sized before resetBins, so the subclass starts from zeroed values.
    binValues.assign(static_cast<std::size_t>(binCount), 0.0);
    resetBins();
}

void TGroupTrend::add(double x, double value) {
    // With width 300, x = 899 gives 2.99 and so bin 2. A width of 0 gives an infinity or NaN,
    // which is dropped below.
    const double q = x / binWidth;
    // Both tests fail for a quotient that is not a number, and they keep the truncation within int.
    if (!(q > -1.0) || !(q < static_cast<double>(binCount))) return;
    accumulate(static_cast<int>(q), value);
}

int TGroupTrend::count() const { return binCount; }

double TGroupTrend::x(int i) const { return i * binWidth; }

double TGroupTrend::y(int i) const {
    // A negative i turns into a huge unsigned number, so one comparison covers both ends.
    return static_cast<unsigned>(i) < binValues.size() ? binValues[static_cast<unsigned>(i)] : 0.0;
}

// The range is tested first because binHasValue may index without a check.
bool TGroupTrend::hasValue(int i) const { return i >= 0 && i < binCount && binHasValue(i); }

void TGroupTrend::setY(int i, double y) {
    if (static_cast<unsigned>(i) < binValues.size()) binValues[static_cast<unsigned>(i)] = y;
}

} // namespace zazudi::analysis
