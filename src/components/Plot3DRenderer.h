#pragma once

#include "components/Plot3DState.h"
#include "components/Renderer.h"

namespace zazudi::components {

// The 3-D plot's paint area: white; with a source, usable ranges and a plot area wider and taller
// than the depth axis, a box of grid lines with the height, x and depth scales and the surface's
// rows from the back to the front, later rows over earlier ones.
class Plot3DRenderer : public Renderer<Plot3DState> {
public:
    void draw(QPainter& painter, const QRectF& target, const Plot3DState& state) const override;
};

} // namespace zazudi::components
