/*
 * Turns a zoom drag into new x and height ranges, scaled by the layout's size; any accepted move,
 * pan included, ends in updateGraphic.
 */
#include "components/Plot3DControl.h"


namespace zazudi::components {

void Plot3DControl::mouseMove(int x, int y) {
    ChartDrag::Move step;
    if (!drag_.move(x, y, step)) return;
    if (drag_.zooming() && layout_.width() > 0 && layout_.height() > 0) {
        // Dragging 40 pixels right on a 400-pixel layout with range 0 to 0.5 gives -0.05 for the
        // far end.
        ChartDrag::moveWindow(state_.xMin, state_.xMax, 0.0,
                              -(state_.xMax - state_.xMin) * step.dx / layout_.width());
        ChartDrag::moveWindow(state_.zMin, state_.zMax, 0.0,
                              (state_.zMax - state_.zMin) * step.dy / layout_.height());
    }
    updateGraphic();
}

} // namespace zazudi::components
