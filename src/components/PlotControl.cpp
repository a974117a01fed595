/*
 * Rewrites the visible ranges in state_, either fitted to the source's values or moved by a drag.
 * A pointer step counts only if drag_ accepts it, and the plot size in layout_ converts it to
 * chart units. Fitting leaves the repaint to the caller; an accepted step ends in updateGraphic.
 */
#include "components/PlotControl.h"

#include <cmath>

#include "components/PlotValues.h"

namespace zazudi::components {

void PlotControl::normalize() {
    double lo = 0.0;
    double hi = 0.0;
    bool any = false;
    const int count = state_.values != nullptr ? state_.values->count() : 0;
    for (int i = 0; i < count; ++i) {
        // One NaN or infinity would make the range unusable, and with it the whole chart.
        const double y = state_.values->y(i);
        if (!std::isfinite(y)) continue;
        // The first finite value seeds both ends, so the initial zeros don't stretch the range: 5
        // and 7 with interval 1 give 4 to 8.
        lo = any ? std::fmin(lo, y) : y;
        hi = any ? std::fmax(hi, y) : y;
        any = true;
    }
    state_.yMin = lo - state_.yInterval;
    state_.yMax = hi + state_.yInterval;
}

void PlotControl::mouseMove(int x, int y) {
    ChartDrag::Move step;
    if (!drag_.move(x, y, step)) return;
    if (layout_.width() > 0 && layout_.height() > 0) {
        const double gx = (state_.xMax - state_.xMin) * step.dx / layout_.width();
        // Pixels grow downward and values upward, hence the minus: with y from 0 to 10 over 200
        // pixels, 20 pixels down give -1.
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
