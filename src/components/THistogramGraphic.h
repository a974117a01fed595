#pragma once

#include "components/DisplayWidget.h"
#include "components/HistogramControl.h"
#include "components/HistogramRenderer.h"
#include "components/HistogramValues.h"

namespace zazudi::components {

// The histogram chart: a title in a 20-pixel strip along the top and the chart below it, with a
// 4-pixel margin left and right and 5 pixels below (the panel's frame). The rules and the counts
// live in its control, the chart's picture in its renderer.
class THistogramGraphic : public DisplayWidget {
public:
    using IHistogramValues = HistogramValues;

    static constexpr int kTitleStrip = 20;
    static constexpr int kSideMargin = 4;
    static constexpr int kBottomMargin = 5;
    static constexpr int kSmallestSide = 50;

    explicit THistogramGraphic(QWidget* parent = nullptr);

    HistogramControl& control() noexcept { return control_; }
    const HistogramState& state() const noexcept { return control_.state(); }

    // Where the chart lies in a picture of that size.
    static QRectF chartArea(QSizeF size);

protected:
    void render(QPainter& painter, const QRectF& target) const override;

private:
    HistogramControl control_;
    HistogramRenderer renderer_;
};

} // namespace zazudi::components
