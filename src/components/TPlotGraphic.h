#pragma once

#include "components/ChartPanelWidget.h"
#include "components/PlotControl.h"
#include "components/PlotRenderer.h"
#include "components/PlotValues.h"

namespace zazudi::components {

// The plot chart: points, a line or bars of (x, y) values in a chart panel. The rules live in its
// control, the picture in its renderer; the widget only hands the control the mouse.
class TPlotGraphic : public ChartPanelWidget {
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
    std::string chartTitle() const override { return control_.state().title; }
    void renderChart(QPainter& painter, const QRectF& target) const override;
    void chartResized(int width, int height) override { control_.setPictureSize(width, height); }
    void chartPress(MouseButton button, int x, int y, KeyModifiers) override;
    void chartMove(int x, int y, KeyModifiers) override { control_.mouseMove(x, y); }
    void chartRelease(MouseButton, int, int) override { control_.mouseUp(); }
    void chartClick(int, int) override {}

private:
    PlotControl control_;
    PlotRenderer renderer_;
};

} // namespace zazudi::components
