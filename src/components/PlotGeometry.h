#pragma once

#include <vector>

#include "components/ChartMapping.h"
#include "components/ChartPanelLayout.h"
#include "components/ChartScale.h"
#include "components/PlotState.h"

namespace zazudi::components {

class PlotValues;

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// One stroke of the line and bar styles in chart pixels. A line runs from `from` to `to` (one pixel
// when they coincide); a bar fills the rectangle the two corners span.
struct PlotStroke {
    enum Kind { Line, Bar };
    Kind kind = Line;
    PixelPoint from;
    PixelPoint to;
    bool operator==(const PlotStroke&) const = default;
};

// Where a plot chart's scales and data fall in its plot area: the x and y mappings (pixel = edge +
// trunc(offset x scale + 0.5)), the labelled marks, and the strokes of the line and bar styles.
// Nothing is drawn without a usable x and y range and a plot area; a NaN or infinite coordinate
// never reaches a pixel.
class PlotGeometry {
public:
    PlotGeometry(const PlotState& state, const ChartRect& plot);

    bool usable() const noexcept { return mapping_.usable(); }
    const ChartMapping& mapping() const noexcept { return mapping_; }
    const AxisMap& xAxis() const noexcept { return mapping_.xAxis(); }
    const AxisMap& yAxis() const noexcept { return mapping_.yAxis(); }

    // The marks of the x scale at a step wider than labelWidth, from the first multiple at or above
    // xMin up to the limit (the bottom strip's right edge).
    std::vector<ScaleMark> xMarks(double labelWidth, int limit) const;
    // The marks of the y scale at a step taller than labelHeight, up to the limit (the left strip's top).
    std::vector<ScaleMark> yMarks(double labelHeight, int limit) const;

    // The line style (style 1) or the bar style (any other but 0): the points walked in index order
    // from the last one before xMin to the first at or after xMax; a segment per pair at least a pixel
    // apart in x, one vertical stroke from the lowest to the highest y of a run closer than a pixel.
    // Bars stand on y = 0; the last point gets none. Points with a non-finite coordinate are skipped.
    std::vector<PlotStroke> strokes(const PlotValues& values, bool bars) const;

private:
    // A copy: a geometry may outlive the state it was made from (a temporary in a caller).
    PlotState state_;
    ChartMapping mapping_;
};

} // namespace zazudi::components
