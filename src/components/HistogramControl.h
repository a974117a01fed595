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
    // With true the counted range widens by whole scale intervals to take in the source's values
    // (histogramWindowIncluding) at every count, and shrinks back to the range set when they fit
    // again; the values still beyond it are counted off the scale. Recounts, no redraw.
    void setTakesInValues(bool takes);
    void setColor(TColor colour);
    // Stored only: shown at the next updateGraphic.
    void setScaleInterval(double interval);
    void setNumberFormat(const std::string& pattern);
    void setTitle(const std::string& title);
    void updateGraphic();

private:
    HistogramState state_;
    // The range as set; state_ holds the range counted, which may be wider.
    double setMinimum_ = 0.0;
    double setMaximum_ = 1.0;
    bool takesInValues_ = false;
    std::function<void()> onChanged_;
};

} // namespace zazudi::components
