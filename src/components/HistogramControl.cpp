/*
 * Keeps the histogram's counts in step with its source, range and bin size. Changes to those go
 * through recalculate, which derives the counted range from the range set and fills the bins
 * afresh; the repaint callback runs only from updateGraphic. The range setters recount without
 * calling it, so a caller follows them with updateGraphic to show the result.
 */
#include "components/HistogramControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "components/ChartScale.h"
#include "components/HistogramValues.h"

namespace zazudi::components {

HistogramControl::HistogramControl(std::function<void()> onChanged) : onChanged_(std::move(onChanged)) {}

// There is no check for the same pointer, so setting the source again recounts it after its values
// have changed.
void HistogramControl::setValues(const HistogramValues* values) {
    state_.values = values;
    recalculate();
    updateGraphic();
}

void HistogramControl::clear() {
    std::fill(state_.bins.begin(), state_.bins.end(), 0);
    state_.belowScale = 0;
    state_.aboveScale = 0;
}

void HistogramControl::addValue(double x) {
    const int bin = HistogramBinning(state_.minValue, state_.maxValue, state_.binSize).binOf(x);
    if (bin >= 0 && bin < static_cast<int>(state_.bins.size())) ++state_.bins[static_cast<std::size_t>(bin)];
}

void HistogramControl::recalculate() {
    // Starting from the range set, not the one last counted, lets a widened range shrink back.
    state_.minValue = setMinimum_;
    state_.maxValue = setMaximum_;
    state_.belowScale = 0;
    state_.aboveScale = 0;
    if (takesInValues_ && state_.values != nullptr) {
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -lowest;
        for (int i = 0; i < state_.values->count(); ++i) {
            const double v = state_.values->value(i);
            // An infinity would otherwise become an end of the range.
            if (!std::isfinite(v)) continue;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        const ValueWindow window =
            histogramWindowIncluding({setMinimum_, setMaximum_}, state_.scaleInterval, lowest, highest);
        state_.minValue = window.minimum;
        state_.maxValue = window.maximum;
    }
    // The bins always follow the range, also without a source, so that added values and the scale
    // never disagree with the bins about where a value falls.
    const HistogramBinning binning(state_.minValue, state_.maxValue, state_.binSize);
    // Counts made by addValue are dropped here; only the source's values are counted again.
    state_.bins.assign(static_cast<std::size_t>(binning.binCount()), 0);
    if (state_.values == nullptr || state_.bins.empty()) return;
    const int count = state_.values->count();
    for (int i = 0; i < count; ++i) {
        const double v = state_.values->value(i);
        const int bin = binning.binOf(v);
        // A finite value without a bin is tallied by side, but only while the range takes in
        // values; otherwise it is dropped.
        if (bin >= 0)
            ++state_.bins[static_cast<std::size_t>(bin)];
        else if (takesInValues_ && std::isfinite(v))
            ++(v < state_.minValue ? state_.belowScale : state_.aboveScale);
    }
}

void HistogramControl::setMinValue(double value) {
    // The negated test also refuses NaN. Order matters when moving both ends: from 0..1 to 5..10
    // set the maximum first, since 5 is not below 1 and would be ignored.
    if (value == setMinimum_ || !(value < setMaximum_)) return;
    setMinimum_ = value;
    recalculate();
}

void HistogramControl::setMaxValue(double value) {
    if (value == setMaximum_ || !(value > setMinimum_)) return;
    setMaximum_ = value;
    recalculate();
}

void HistogramControl::setTakesInValues(bool takes) {
    if (takes == takesInValues_) return;
    takesInValues_ = takes;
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

// The interval is also an input to the widened range, so it reaches the bins only at the next
// recount.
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
