#pragma once

#include <functional>
#include <string>
#include <utility>

#include "components/ChartDrag.h"
#include "components/ChartPanelLayout.h"
#include "components/ColorCodes.h"
#include "components/DisplayInput.h"

namespace zazudi::components {

// What the plot and the 3-D plot charts' rules share apart from any widget: the state and its
// setters, the picture's size and the drag on the scale strips, which each chart moves its own way
// (mouseMove). State is the chart's state, Values its borrowed source.
template <class State, class Values>
class ChartControl {
public:
    const State& state() const noexcept { return state_; }

    // Borrowed; null detaches. Redraws; the ranges stay.
    void setValues(const Values* values) {
        state_.values = values;
        updateGraphic();
    }
    // Stored only.
    void setInteraction(int interaction) { state_.interaction = interaction; }
    void setStyle(int style) {
        state_.style = style;
        updateGraphic();
    }
    // The setters of ranges, intervals and patterns are the state's and store only: the caller
    // calls updateGraphic. One interval and one pattern an axis.
    void setXValueLimits(double minimum, double maximum) { state_.setXValueLimits(minimum, maximum); }
    void setYValueLimits(double minimum, double maximum) { state_.setYValueLimits(minimum, maximum); }
    template <class... Intervals>
    void setScaleInterval(Intervals... intervals) {
        state_.setScaleInterval(intervals...);
    }
    template <class... Patterns>
    void setNumberFormat(const Patterns&... patterns) {
        state_.setNumberFormat(patterns...);
    }
    void setTitle(const std::string& title) {
        if (title == state_.title) return;
        state_.title = title;
        updateGraphic();
    }
    void setColor(TColor colour) {
        if (colour == state_.color) return;
        state_.color = colour;
        updateGraphic();
    }
    // Has no effect; kept for the views that call it.
    void clear() {}
    void updateGraphic() {
        if (onChanged_) onChanged_();
    }

    // The picture's size (the paint box), which scales the drags and places the plot area.
    void setPictureSize(int width, int height) { layout_ = ChartPanelLayout(width, height); }
    const ChartPanelLayout& layout() const noexcept { return layout_; }

    // True when a drag starts (the widget takes the focus on any left press).
    bool mouseDown(MouseButton button, int x, int y) { return drag_.press(button, x, y, layout_, state_.interaction); }
    void mouseUp() { drag_.release(); }
    bool panning() const noexcept { return drag_.panning(); }
    bool zooming() const noexcept { return drag_.zooming(); }

protected:
    explicit ChartControl(std::function<void()> onChanged) : onChanged_(std::move(onChanged)) {}

    State state_;
    ChartPanelLayout layout_{0, 0};
    ChartDrag drag_;

private:
    std::function<void()> onChanged_;
};

} // namespace zazudi::components
