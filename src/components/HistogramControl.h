#pragma once

#include <functional>
#include <string>

#include "components/HistogramState.h"

namespace zazudi::components {

class HistogramValues;

// The rules of the histogram chart apart from any widget: when the values are counted again and
// when the picture changes. The range setters keep minValue < maxValue; the counts are taken when
// the source, the range or the bin size change, never while painting.
class HistogramControl {
public:
    // onChanged: the picture changed (repaint).
    explicit HistogramControl(std::function<void()> onChanged);

    const HistogramState& state() const noexcept { return state_; }

    // Borrowed; null detaches. Counts and redraws.
    void setValues(const HistogramValues* values);
    // Every count to 0.
    void clear();
    // Counts one value into its bin (a value outside every bin is dropped); no redraw.
    void addValue(double x);
    // Rebuilds the bins for the range and bin size and counts the source's values into them.
    void recalculate();
    // Ignored when equal or not below the maximum; recounts, no redraw.
    void setMinValue(double value);
    // Ignored when equal or not above the minimum; recounts, no redraw.
    void setMaxValue(double value);
    // Recounts and redraws when it differs.
    void setBinSize(double size);
    void setColor(TColor colour);
    // Stored only: shown at the next updateGraphic.
    void setScaleInterval(double interval);
    void setNumberFormat(const std::string& pattern);
    void setTitle(const std::string& title);
    void updateGraphic();

private:
    HistogramState state_;
    std::function<void()> onChanged_;
};

} // namespace zazudi::components
