#pragma once

#include "views/ChartRowsGeometry.h"

namespace zazudi::views {

// A chart's place as a form designer gives it: fixed left, top and height, and a width that is
// either fixed or (stretch) follows the container's right edge at kRightGap pixels from it, as
// controls anchored left, top and right do. No Qt.
struct AnchoredPlace {
    static constexpr int kRightGap = ChartRowsGeometry::kRightGap;

    int left = 0;
    int top = 0;
    int width = 0;  // the fixed width; ignored when stretching
    int height = 0;
    bool stretch = false;

    // The place in a container of that width; a stretching chart is never narrower than 0.
    ChartPlace in(int containerWidth) const noexcept {
        const int w = stretch ? containerWidth - left - kRightGap : width;
        return {left, top, w < 0 ? 0 : w, height};
    }
};

} // namespace zazudi::views
