#pragma once

namespace zazudi::components {

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// A rectangle of chart pixels, edges as the charts' layout gives them: (left, top, right, bottom).
struct ChartRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const noexcept { return left >= right || top >= bottom; }
    // Beyond an edge; a point on the edge itself still belongs to the rectangle.
    bool outside(int x, int y) const noexcept { return x < left || x > right || y < top || y > bottom; }
    bool operator==(const ChartRect&) const = default;
};

// Where a chart's mouse rules apply: its paint area's size, which scales the drags, and the plot
// area within it, outside which a press starts a drag.
struct ChartFrame {
    int width = 0;
    int height = 0;
    ChartRect plot;
};

} // namespace zazudi::components
