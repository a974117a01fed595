#include "components/HistogramControl.h"

#include <algorithm>
#include <utility>

#include "components/ChartScale.h"
#include "components/HistogramValues.h"

namespace zazudi::components {

HistogramControl::HistogramControl(std::function<void()> onChanged) : onChanged_(std::move(onChanged)) {}

void HistogramControl::setValues(const HistogramValues* values) {
    state_.values = values;
    recalculate();
    updateGraphic();
}

void HistogramControl::clear() { std::fill(state_.bins.begin(), state_.bins.end(), 0); }

void HistogramControl::addValue(double x) {
    const int bin = HistogramBinning(state_.minValue, state_.maxValue, state_.binSize).binOf(x);
    if (bin >= 0 && bin < static_cast<int>(state_.bins.size())) ++state_.bins[static_cast<std::size_t>(bin)];
}

void HistogramControl::recalculate() {
    // The bins always follow the range, also without a source, so that added values and the scale
    // never disagree with the bins about where a value falls.
    const HistogramBinning binning(state_.minValue, state_.maxValue, state_.binSize);
    state_.bins.assign(static_cast<std::size_t>(binning.binCount()), 0);
    if (state_.values == nullptr || state_.bins.empty()) return;
    const int count = state_.values->count();
    for (int i = 0; i < count; ++i) {
        const int bin = binning.binOf(state_.values->value(i));
        if (bin >= 0) ++state_.bins[static_cast<std::size_t>(bin)];
    }
}

void HistogramControl::setMinValue(double value) {
    if (value == state_.minValue || !(value < state_.maxValue)) return;
    state_.minValue = value;
    recalculate();
}

void HistogramControl::setMaxValue(double value) {
    if (value == state_.maxValue || !(value > state_.minValue)) return;
    state_.maxValue = value;
    recalculate();
}

void HistogramControl::setBinSize(double size) {
    if (size == state_.binSize) return;
    state_.binSize = size;
    recalculate();
    updateGraphic();
}

void HistogramControl::setColor(TColor colour) {
    if (colour == state_.color) return;
    state_.color = colour;
    updateGraphic();
}

void HistogramControl::setScaleInterval(double interval) { state_.scaleInterval = interval; }

void HistogramControl::setNumberFormat(const std::string& pattern) { state_.numberFormat = pattern; }

void HistogramControl::setTitle(const std::string& title) {
    if (title == state_.title) return;
    state_.title = title;
    updateGraphic();
}

void HistogramControl::updateGraphic() {
    if (onChanged_) onChanged_();
}

} // namespace zazudi::components
