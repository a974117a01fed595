/*
 * Turns a mouse press and the moves after it into pixel steps, and lets a value window follow only
 * while it stays usable.
 */
#include "components/ChartDrag.h"

#include "components/ChartScale.h"

namespace zazudi::components {

bool ChartDrag::press(MouseButton button, int x, int y, const ChartPanelLayout& layout, int interaction) {
    if (button != MouseButton::Left || !layout.outsidePlot(x, y)) return false;
    lastX_ = x;
    lastY_ = y;
    zooming_ = interaction != 0;
    panning_ = !zooming_;
    return true;
}

bool ChartDrag::move(int x, int y, Move& step) {
    if (!panning_ && !zooming_) return false;
    step = {x - lastX_, y - lastY_};
    lastX_ = x;
    lastY_ = y;
    return true;
}

bool ChartDrag::moveWindow(double& lo, double& hi, double loBy, double hiBy) {
    const double newLo = lo + loBy;
    const double newHi = hi + hiBy;
    // Both ends are tried before either is written: 0..1 moved by 0.6 and -0.6 would invert, so it
    // stays 0..1.
    if (!usableWindow(newLo, newHi)) return false;
    lo = newLo;
    hi = newHi;
    return true;
}

} // namespace zazudi::components
