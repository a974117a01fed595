#pragma once

#include "components/PlotState.h"
#include "components/PointRaster.h"
#include "components/Renderer.h"

namespace zazudi::components {

// The plot chart's paint area: white; with a source and usable ranges the shaded scale strips, grid
// lines and labels in each axis's label form, and the points, line or bars in the state's colour.
// The point style keeps its occupancy grid from one drawing to the next, so a renderer draws on one
// thread at a time.
class PlotRenderer : public Renderer<PlotState> {
public:
    void draw(QPainter& painter, const QRectF& target, const PlotState& state) const override;

private:
    mutable PointRaster raster_;
};

} // namespace zazudi::components
