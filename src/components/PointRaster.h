#pragma once

#include <cstdint>
#include <vector>

#include "components/ChartScale.h"
#include "components/PlotGeometry.h"

namespace zazudi::components {

class PlotValues;

// The point style's occupancy grid: one cell per pixel of the plot area, so that any number of
// points on one pixel costs a single pixel write. The grid and the pixel list are kept from one
// drawing to the next and only grow; after a drawing just the cells it marked are cleared again.
// One raster serves one drawing at a time.
class PointRaster {
public:
    // The pixels of the points that fall inside the plot area (left, top, right, bottom), each once,
    // in the order first hit. Points outside it, or with a non-finite coordinate, are dropped.
    const std::vector<PixelPoint>& rasterize(const PlotValues& values, const AxisMap& x, const AxisMap& y,
                                             const ChartRect& plot);

private:
    std::vector<std::uint8_t> occupied_;
    std::vector<PixelPoint> pixels_;
};

} // namespace zazudi::components
