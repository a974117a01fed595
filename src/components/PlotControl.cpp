#include "components/PlotControl.h"

#include <cmath>
#include <utility>

#include "components/PlotValues.h"

namespace zazudi::components {

PlotControl::PlotControl(std::function<void()> onChanged) : onChanged_(std::move(onChanged)) {}

void PlotControl::setValues(const PlotValues* values) {
    state_.values = values;
    updateGraphic();
}

void PlotControl::setInteraction(int interaction) { state_.interaction = interaction; }

void PlotControl::setStyle(int style) {
    state_.style = style;
    updateGraphic();
}

void PlotControl::setTitle(const std::string& title) {
    if (title == state_.title) return;
    state_.title = title;
    updateGraphic();
}

void PlotControl::setColor(TColor colour) {
    if (colour == state_.color) return;
    state_.color = colour;
    updateGraphic();
}

void PlotControl::normalize() {
    double lo = 0.0;
    double hi = 0.0;
    bool any = false;
    const int count = state_.values != nullptr ? state_.values->count() : 0;
    for (int i = 0; i < count; ++i) {
        // One NaN or infinity would make the range unusable, and with it the whole chart.
        const double y = state_.values->y(i);
        if (!std::isfinite(y)) continue;
        lo = any ? std::fmin(lo, y) : y;
        hi = any ? std::fmax(hi, y) : y;
        any = true;
    }
    state_.yMin = lo - state_.yInterval;
    state_.yMax = hi + state_.yInterval;
}

void PlotControl::updateGraphic() {
    if (onChanged_) onChanged_();
}

bool PlotControl::mouseDown(MouseButton button, int x, int y) {
    return drag_.press(button, x, y, layout_, state_.interaction);
}

void PlotControl::mouseMove(int x, int y) {
    ChartDrag::Move step;
    if (!drag_.move(x, y, step)) return;
    if (layout_.width() > 0 && layout_.height() > 0) {
        const double gx = (state_.xMax - state_.xMin) * step.dx / layout_.width();
        const double gy = -(state_.yMax - state_.yMin) * step.dy / layout_.height();
        if (drag_.zooming()) {
            ChartDrag::moveWindow(state_.xMin, state_.xMax, gx, -gx);
            ChartDrag::moveWindow(state_.yMin, state_.yMax, gy, -gy);
        } else {
            ChartDrag::moveWindow(state_.xMin, state_.xMax, -gx, -gx);
            ChartDrag::moveWindow(state_.yMin, state_.yMax, -gy, -gy);
        }
    }
    updateGraphic();
}

} // namespace zazudi::components
