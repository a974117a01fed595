/*
 * Reduces a series to the distinct pixels it covers in the plot area. Each point is mapped to a
 * cell, and the first hit marks the cell and records its pixel. The recorded list then serves to
 * unmark those cells, so the work depends on the points and not on the area.
 */
#include "components/PointRaster.h"

#include <cmath>

#include "components/PlotValues.h"

namespace zazudi::components {

const std::vector<PixelPoint>& PointRaster::rasterize(const PlotValues& values, const AxisMap& x, const AxisMap& y,
                                                      const ChartRect& plot) {
    pixels_.clear();
    if (plot.empty()) return pixels_;
    const int width = plot.right - plot.left;
    const int height = plot.bottom - plot.top;
    const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // New cells start at 0 and old ones were reset by the previous call, so the grid is blank here
    // whatever size the last plot had.
    if (occupied_.size() < cells) occupied_.resize(cells, 0);
    // Columns and rows from the plot's bottom-left corner; a cell of the same mapping as the scales.
    const AxisMap column{0, x.minimum, x.scale};
    // The y scale is negative, as pixels grow downward; negating the result below counts rows
    // upward from the bottom.
    const AxisMap row{0, y.minimum, y.scale};
    const int count = values.count();
    for (int i = 0; i < count; ++i) {
        const double px = values.x(i);
        const double py = values.y(i);
        if (!std::isfinite(px) || !std::isfinite(py)) continue;
        const int c = column.pixel(px);
        const int r = -row.pixel(py);
        if (c < 0 || c >= width || r < 0 || r >= height) continue;
        // Cells lie column by column: with a height of 170, column 2 and row 5 share index 345.
        // The reset loop must use the same formula and height, or marks would survive into the
        // next drawing.
        std::uint8_t& cell = occupied_[static_cast<std::size_t>(c) * static_cast<std::size_t>(height) +
                                       static_cast<std::size_t>(r)];
        if (cell != 0) continue;
        cell = 1;
        pixels_.push_back({plot.left + c, plot.bottom - r});
    }
    for (const PixelPoint& pixel : pixels_) {
        const int c = pixel.x - plot.left;
        const int r = plot.bottom - pixel.y;
        occupied_[static_cast<std::size_t>(c) * static_cast<std::size_t>(height) + static_cast<std::size_t>(r)] = 0;
    }
    return pixels_;
}

} // namespace zazudi::components
