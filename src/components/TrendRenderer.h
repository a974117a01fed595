#pragma once

#include <string>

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

// The cursor's label: the selected sample's clock time and its value, "-" where the series holds
// none (a minute without a measure).
std::string selectionLabel(const TrendState& state);

} // namespace zazudi::components
