#pragma once

#include <functional>
#include <string>

#include "components/ChartDrag.h"
#include "components/ChartPanelLayout.h"
#include "components/DisplayInput.h"
#include "components/PlotState.h"

namespace zazudi::components {

class PlotValues;

// The rules of the plot chart apart from any widget: the setters, the fit of the y range to the
// data, and the drags on the scale strips, which pan both ranges with the pointer or narrow and
// widen them symmetrically. The chart has no keys, wheel or way back: a view sets the ranges again.
class PlotControl {
public:
    // onChanged: the picture changed (repaint).
    explicit PlotControl(std::function<void()> onChanged);

    const PlotState& state() const noexcept { return state_; }

    // Borrowed; null detaches. Redraws; the ranges stay.
    void setValues(const PlotValues* values);
    // Stored only.
    void setInteraction(int interaction);
    void setStyle(int style);
    // The setters of ranges, intervals and patterns store only: the caller calls updateGraphic.
    void setXValueLimits(double minimum, double maximum) { state_.setXValueLimits(minimum, maximum); }
    void setYValueLimits(double minimum, double maximum) { state_.setYValueLimits(minimum, maximum); }
    void setScaleInterval(double xInterval, double yInterval) { state_.setScaleInterval(xInterval, yInterval); }
    void setNumberFormat(const std::string& xPattern, const std::string& yPattern) { state_.setNumberFormat(xPattern, yPattern); }
    void setTitle(const std::string& title);
    void setColor(TColor colour);
    // Has no effect; kept for the views that call it.
    void clear() {}
    // The y range to the least and greatest finite y, widened by the y interval on both sides
    // (-interval..interval without finite points). No redraw.
    void normalize();
    void updateGraphic();

    // The picture's size (the paint box), which scales the drags and places the plot area.
    void setPictureSize(int width, int height) { layout_ = ChartPanelLayout(width, height); }
    const ChartPanelLayout& layout() const noexcept { return layout_; }

    // True when a drag starts (the widget takes the focus on any left press).
    bool mouseDown(MouseButton button, int x, int y);
    void mouseMove(int x, int y);
    void mouseUp() { drag_.release(); }
    bool panning() const noexcept { return drag_.panning(); }
    bool zooming() const noexcept { return drag_.zooming(); }

private:
    PlotState state_;
    std::function<void()> onChanged_;
    ChartPanelLayout layout_{0, 0};
    ChartDrag drag_;
};

} // namespace zazudi::components
