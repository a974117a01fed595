#pragma once

#include "components/Plot3DControl.h"
#include "components/PlotPanelWidget.h"
#include "components/Plot3DRenderer.h"
#include "components/Plot3DValues.h"

namespace zazudi::components {

// The 3-D plot chart: a grid of heights as rows of curves or bars seen obliquely, under a title. The
// rules live in its control, the paint area's picture in its renderer.
class TPlot3DGraphic : public PlotPanelWidget {
public:
    using IPlot3DValues = Plot3DValues;
    using TGraphStyle = Plot3DState::TGraphStyle;
    using TGraphInteraction = Plot3DState::TGraphInteraction;
    using enum Plot3DState::TGraphStyle;
    using enum Plot3DState::TGraphInteraction;

    explicit TPlot3DGraphic(QWidget* parent = nullptr);

    Plot3DControl& control() noexcept { return control_; }
    const Plot3DState& state() const noexcept { return control_.state(); }

protected:
    const std::string& title() const override { return control_.state().title; }
    void renderPaintArea(QPainter& painter, const QRectF& target) const override;
    void paintAreaResized(const ChartFrame& frame) override { control_.setFrame(frame); }
    void chartMouseDown(MouseButton button, int x, int y) override { control_.mouseDown(button, x, y); }
    void chartMouseMove(int x, int y) override { control_.mouseMove(x, y); }
    void chartMouseUp() override { control_.mouseUp(); }

private:
    Plot3DControl control_;
    Plot3DRenderer renderer_;
};

} // namespace zazudi::components
