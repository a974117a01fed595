/*
 * Starts the histogram with one zero count per bin of its default range.
 */
#include "components/HistogramState.h"

#include "components/ChartScale.h"

namespace zazudi::components {

HistogramState::HistogramState()
    : bins(static_cast<std::size_t>(HistogramBinning(minValue, maxValue, binSize).binCount()), 0) {}

} // namespace zazudi::components
