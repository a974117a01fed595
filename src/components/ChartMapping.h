#pragma once

#include "components/ChartPanelLayout.h"
#include "components/ChartScale.h"

namespace zazudi::components {

// Values to pixels of a chart's plot area and back: x grows to the right from the plot's left edge,
// y grows upward from its bottom edge. A value maps to edge + trunc((v - minimum) x scale + 0.5),
// truncated toward zero also for the negative scale of the vertical axis (there the pixel lies up to
// one nearer the bottom than rounding would put it), saturating far outside the picture (AxisMap).
// The charts draw only through a usable mapping: both windows finite with a positive width and a
// plot area that is not empty. No Qt.
class ChartMapping {
public:
    ChartMapping(const ChartRect& plot, double xMin, double xMax, double yMin, double yMax);

    bool usable() const noexcept { return usable_; }
    const ChartRect& plot() const noexcept { return plot_; }
    const AxisMap& xAxis() const noexcept { return xAxis_; }
    const AxisMap& yAxis() const noexcept { return yAxis_; }
    // Pixels per unit: x positive, y negative.
    double xScale() const noexcept { return xAxis_.scale; }
    double yScale() const noexcept { return yAxis_.scale; }

    int x(double value) const { return xAxis_.pixel(value); }
    int y(double value) const { return yAxis_.pixel(value); }
    // The x value at a pixel column: xMin + (pixel - plot left) x (xMax - xMin) / plot width, the
    // inverse the charts use for clicks and range selections.
    double xAt(int pixel) const;

private:
    ChartRect plot_;
    double xMin_;
    double xSpan_;
    AxisMap xAxis_;
    AxisMap yAxis_;
    bool usable_;
};

} // namespace zazudi::components
