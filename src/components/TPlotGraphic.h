#pragma once

#include "components/PlotControl.h"
#include "components/PlotPanelWidget.h"
#include "components/PlotRenderer.h"
#include "components/PlotValues.h"

namespace zazudi::components {

// The plot chart: points, a line or bars of (x, y) values under a title. The rules live in its
// control, the paint area's picture in its renderer.
class TPlotGraphic : public PlotPanelWidget {
public:
    using IPlotValues = PlotValues;
    using TGraphStyle = PlotState::TGraphStyle;
    using TGraphInteraction = PlotState::TGraphInteraction;
    using enum PlotState::TGraphStyle;
    using enum PlotState::TGraphInteraction;

    explicit TPlotGraphic(QWidget* parent = nullptr);

    PlotControl& control() noexcept { return control_; }
    const PlotState& state() const noexcept { return control_.state(); }

protected:
    const std::string& title() const override { return control_.state().title; }
    void renderPaintArea(QPainter& painter, const QRectF& target) const override;
    void paintAreaResized(const ChartFrame& frame) override { control_.setFrame(frame); }
    void chartMouseDown(MouseButton button, int x, int y) override { control_.mouseDown(button, x, y); }
    void chartMouseMove(int x, int y) override { control_.mouseMove(x, y); }
    void chartMouseUp() override { control_.mouseUp(); }

private:
    PlotControl control_;
    PlotRenderer renderer_;
};

} // namespace zazudi::components
