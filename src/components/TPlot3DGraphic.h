#pragma once

#include "components/ChartPanelWidget.h"
#include "components/Plot3DControl.h"
#include "components/Plot3DRenderer.h"
#include "components/Plot3DValues.h"

namespace zazudi::components {

// The 3-D plot chart: a grid of heights as rows of curves or bars seen obliquely, in a chart panel.
// The rules live in its control, the picture in its renderer; the widget only hands the control the
// mouse.
class TPlot3DGraphic : public ChartPanelWidget {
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
    std::string chartTitle() const override { return control_.state().title; }
    void renderChart(QPainter& painter, const QRectF& target) const override;
    void chartResized(int width, int height) override { control_.setPictureSize(width, height); }
    void chartPress(MouseButton button, int x, int y, KeyModifiers) override;
    void chartMove(int x, int y, KeyModifiers) override { control_.mouseMove(x, y); }
    void chartRelease(MouseButton, int, int) override { control_.mouseUp(); }
    void chartClick(int, int) override {}

private:
    Plot3DControl control_;
    Plot3DRenderer renderer_;
};

} // namespace zazudi::components
