#include "components/Plot3DControl.h"

#include <utility>

namespace zazudi::components {

Plot3DControl::Plot3DControl(std::function<void()> onChanged) : onChanged_(std::move(onChanged)) {}

void Plot3DControl::setValues(const Plot3DValues* values) {
    state_.values = values;
    updateGraphic();
}

void Plot3DControl::setInteraction(int interaction) { state_.interaction = interaction; }

void Plot3DControl::setStyle(int style) {
    state_.style = style;
    updateGraphic();
}

void Plot3DControl::setTitle(const std::string& title) {
    if (title == state_.title) return;
    state_.title = title;
    updateGraphic();
}

void Plot3DControl::setColor(TColor colour) {
    if (colour == state_.color) return;
    state_.color = colour;
    updateGraphic();
}

void Plot3DControl::updateGraphic() {
    if (onChanged_) onChanged_();
}

bool Plot3DControl::mouseDown(MouseButton button, int x, int y) {
    return drag_.press(button, x, y, layout_, state_.interaction);
}

void Plot3DControl::mouseMove(int x, int y) {
    ChartDrag::Move step;
    if (!drag_.move(x, y, step)) return;
    if (drag_.zooming() && layout_.width() > 0 && layout_.height() > 0) {
        ChartDrag::moveWindow(state_.xMin, state_.xMax, 0.0,
                              -(state_.xMax - state_.xMin) * step.dx / layout_.width());
        ChartDrag::moveWindow(state_.zMin, state_.zMax, 0.0,
                              (state_.zMax - state_.zMin) * step.dy / layout_.height());
    }
    updateGraphic();
}

} // namespace zazudi::components
