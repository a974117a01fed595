#pragma once

#include "components/Renderer.h"
#include "components/TrendState.h"

namespace zazudi::components {

// The trend chart's picture (the panel's title excepted): white, the band of a range being
// selected, the shaded scales with grid lines, the curve or the bars clipped to the plot area, and
// the cursor with its label. Without a usable window only the white and the band show; without a
// source the scales still do.
class TrendRenderer : public Renderer<TrendState> {
public:
    void draw(QPainter& painter, const QRectF& target, const TrendState& state) const override;
};

} // namespace zazudi::components
