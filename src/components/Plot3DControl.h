#pragma once

#include <functional>
#include <string>

#include "components/ChartDrag.h"
#include "components/ChartPanelLayout.h"
#include "components/DisplayInput.h"
#include "components/Plot3DState.h"

namespace zazudi::components {

class Plot3DValues;

// The rules of the 3-D plot chart apart from any widget: the setters and the drag on the scale
// strips. A zoom drag moves only the far ends (the origin corner stays): right stretches the x axis,
// up the heights. A pan drag redraws and changes no range; no view pans, and a pan that moved the
// ranges would take the surface away from the scales, which count x and heights from 0.
class Plot3DControl {
public:
    // onChanged: the picture changed (repaint).
    explicit Plot3DControl(std::function<void()> onChanged);

    const Plot3DState& state() const noexcept { return state_; }

    // Borrowed; null detaches. Redraws.
    void setValues(const Plot3DValues* values);
    // Stored only.
    void setInteraction(int interaction);
    void setStyle(int style);
    // The setters of ranges, intervals and patterns store only: the caller calls updateGraphic.
    void setXValueLimits(double minimum, double maximum) { state_.setXValueLimits(minimum, maximum); }
    void setYValueLimits(double minimum, double maximum) { state_.setYValueLimits(minimum, maximum); }
    void setZValueLimits(double minimum, double maximum) { state_.setZValueLimits(minimum, maximum); }
    void setScaleInterval(double xInterval, double yInterval, double zInterval) {
        state_.setScaleInterval(xInterval, yInterval, zInterval);
    }
    void setNumberFormat(const std::string& xPattern, const std::string& yPattern, const std::string& zPattern) {
        state_.setNumberFormat(xPattern, yPattern, zPattern);
    }
    void setTitle(const std::string& title);
    void setColor(TColor colour);
    // Neither has an effect; kept for the views that call them.
    void clear() {}
    void normalize() {}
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
    Plot3DState state_;
    std::function<void()> onChanged_;
    ChartPanelLayout layout_{0, 0};
    ChartDrag drag_;
};

} // namespace zazudi::components
