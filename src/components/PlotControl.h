#pragma once

#include <functional>
#include <utility>

#include "components/ChartControl.h"
#include "components/PlotState.h"

namespace zazudi::components {

class PlotValues;

// The rules of the plot chart apart from any widget: the setters, the fit of the y range to the
// data, and the drags on the scale strips, which pan both ranges with the pointer or narrow and
// widen them symmetrically. The chart has no keys, wheel or way back: a view sets the ranges again.
class PlotControl : public ChartControl<PlotState, PlotValues> {
public:
    // onChanged: the picture changed (repaint).
    explicit PlotControl(std::function<void()> onChanged) : ChartControl(std::move(onChanged)) {}

    // The y range to the least and greatest finite y, widened by the y interval on both sides
    // (-interval..interval without finite points). No redraw.
    void normalize();
    void mouseMove(int x, int y);
};

} // namespace zazudi::components
