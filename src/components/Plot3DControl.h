#pragma once

#include <functional>
#include <utility>

#include "components/ChartControl.h"
#include "components/Plot3DState.h"

namespace zazudi::components {

class Plot3DValues;

// The rules of the 3-D plot chart apart from any widget: the setters and the drag on the scale
// strips. A zoom drag moves only the far ends (the origin corner stays): right stretches the x axis,
// up the heights. A pan drag redraws and changes no range; no view pans, and a pan that moved the
// ranges would take the surface away from the scales, which count x and heights from 0.
class Plot3DControl : public ChartControl<Plot3DState, Plot3DValues> {
public:
    // onChanged: the picture changed (repaint).
    explicit Plot3DControl(std::function<void()> onChanged) : ChartControl(std::move(onChanged)) {}

    // Stored only: the caller calls updateGraphic.
    void setZValueLimits(double minimum, double maximum) { state_.setZValueLimits(minimum, maximum); }
    // Has no effect; kept for the views that call it.
    void normalize() {}
    void mouseMove(int x, int y);
};

} // namespace zazudi::components
