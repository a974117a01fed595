#pragma once

#include <vector>

#include "components/ChartMapping.h"
#include "components/ChartPanelLayout.h"
#include "components/ChartScale.h"
#include "components/PlotState.h"
#include "components/TrendGeometry.h"

namespace zazudi::components {

class PlotValues;

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// Where a plot chart's scales and data fall in a picture of width x height: the x and y mappings
// (pixel = edge + trunc(offset x scale + 0.5)), the labelled marks, and the shapes of the line and
// bar styles. Nothing is drawn without a usable x and y range and a plot area; a NaN or infinite
// coordinate never reaches a pixel.
class PlotGeometry {
public:
    PlotGeometry(const PlotState& state, int width, int height);

    const ChartPanelLayout& layout() const noexcept { return layout_; }

    bool usable() const noexcept { return mapping_.usable(); }
    const ChartMapping& mapping() const noexcept { return mapping_; }
    const AxisMap& xAxis() const noexcept { return mapping_.xAxis(); }
    const AxisMap& yAxis() const noexcept { return mapping_.yAxis(); }

    // The marks of the x scale at a step wider than labelWidth, from the first multiple at or above
    // xMin up to the limit (the bottom strip's right edge).
    std::vector<ScaleMark> xMarks(double labelWidth, int limit) const;
    // The marks of the y scale at a step taller than labelHeight, up to the limit (the left strip's top).
    std::vector<ScaleMark> yMarks(double labelHeight, int limit) const;

    // The line style (style 1) or the bar style (any other but 0): the walk of the trend chart's curve
    // with x for time and y for value (TrendGeometry::shapes), over ascending x from the last point
    // before xMin to the first at or after xMax. Bars stand on y = 0; the last point gets none. A
    // segment or bar that would touch a non-finite coordinate is left out.
    std::vector<TrendShape> shapes(const PlotValues& values, bool bars) const;

private:
    // A copy: a geometry may outlive the state it was made from (a temporary in a caller).
    PlotState state_;
    ChartPanelLayout layout_;
    ChartMapping mapping_;
};

} // namespace zazudi::components
