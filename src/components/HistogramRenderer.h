#pragma once

#include "components/HistogramState.h"
#include "components/Renderer.h"

namespace zazudi::components {

// The histogram's chart area (title excepted): white, a shaded scale band along the bottom 20 rows
// with labelled marks, and one bar per bin over the marks. White without bins or counts.
class HistogramRenderer : public Renderer<HistogramState> {
public:
    static constexpr int kAxisBand = 20;

    void draw(QPainter& painter, const QRectF& target, const HistogramState& state) const override;
};

} // namespace zazudi::components
