#pragma once

#include "components/ChartPanelLayout.h"
#include "components/DisplayInput.h"

namespace zazudi::components {

// The drag of the plot charts: a left press outside the plot area starts a pan or, for any
// interaction but 0, a zoom; every move reports the pixels moved since the last one; a release of
// any button ends it. A press inside the plot area starts nothing.
class ChartDrag {
public:
    struct Move {
        int dx = 0;
        int dy = 0;
    };

    // True when a drag starts.
    bool press(MouseButton button, int x, int y, const ChartPanelLayout& layout, int interaction);
    // False outside a drag; otherwise the step since the last point, which becomes the point.
    bool move(int x, int y, Move& step);
    void release() noexcept { panning_ = zooming_ = false; }

    bool panning() const noexcept { return panning_; }
    bool zooming() const noexcept { return zooming_; }

    // The window lo..hi moved by the two amounts, unless that would leave it empty, inverted or not
    // finite: a drag narrows a range down to a sliver but never past it, so that the chart never
    // ends up blank with no drag that brings its scale back. True when it moved.
    static bool moveWindow(double& lo, double& hi, double loBy, double hiBy);

private:
    bool panning_ = false;
    bool zooming_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
};

} // namespace zazudi::components
