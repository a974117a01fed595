#pragma once

#include <vector>

#include "components/ChartPanelLayout.h"
#include "components/ChartScale.h"
#include "components/ColorCodes.h"
#include "components/Plot3DState.h"
#include "components/PlotGeometry.h"

namespace zazudi::components {

class Plot3DValues;

// A scale mark of the 3-D box: its value, the polyline of grid lines it draws across the box, and
// where its label's top-left corner stands.
struct Plot3DMark {
    double value = 0.0;
    std::vector<PixelPoint> line;
    PixelPoint label;
};

// One row of the surface in pixels, in its colour: the curve (broken where a value is not finite),
// the lines to the same columns of the next row toward the front, and the bars of the bar style.
struct Plot3DRow {
    TColor colour = 0;
    std::vector<std::vector<PixelPoint>> curves;
    std::vector<TrendShape> connectors;  // segments
    std::vector<TrendShape> bars;
};

// Where the 3-D plot's box, scales and surface fall in a plot area (L, T, R, B) seen in an oblique
// projection: the depth axis runs DX pixels right and DY pixels up from the front corner to the back
// (the state's depth, 200 pixels each where it gives none). Nothing is drawn without a source, with a
// range that is not usable, or with a plot area of DX pixels or less in width or DY in height.
class Plot3DGeometry {
public:
    static constexpr int kDepth = 200;

    // depthLabelWidth: the room the depth labels take right of the floor. The box is drawn that much
    // short of the plot's right side, so that the labels of the back rows, which start on the
    // floor's right edge, stand inside the picture instead of being left out.
    Plot3DGeometry(const Plot3DState& state, const ChartRect& plot, int depthLabelWidth = 0);

    bool usable() const noexcept { return usable_; }

    // The height scale: a line from the left strip across the left and back walls per mark, up to
    // the picture's top; labels at the strip's left edge.
    std::vector<Plot3DMark> heightMarks(int labelHeight) const;
    // The x scale: a line up from below the floor's front edge, across the floor and up the back
    // wall per mark, to the plot's right edge; labels centred under the mark (the point given is
    // the mark, their top at labelTop.
    std::vector<Plot3DMark> xMarks(int labelWidth, int labelTop) const;
    // The depth scale: a line across the floor from the right edge and up the left wall per mark,
    // back to front; the label stands on its line, starting on the floor's right edge.
    std::vector<Plot3DMark> depthMarks(int labelHeight) const;

    // The rows from the back (row 0) toward the front, in the line style or the bar style. The
    // surface counts x and heights from 0 (as the scales agree when xMin and zMin are 0).
    std::vector<Plot3DRow> rows(const Plot3DValues& values, bool bars) const;

private:
    // A copy: a geometry may outlive the state it was made from (a temporary in a caller).
    Plot3DState state_;
    ChartRect plot_;
    bool usable_ = false;
    double xScale_ = 0.0;
    double zScale_ = 0.0;
    double yScale_ = 0.0;
    double yScaleAcross_ = 0.0;  // pixels right per depth unit
    int dx_ = kDepth;
    int dy_ = kDepth;
};

} // namespace zazudi::components
