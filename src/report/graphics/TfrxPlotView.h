#pragma once

#include <memory>
#include <string>
#include <vector>

#include "components/PlotState.h"
#include "report/graphics/TfrxCustomGraphicView.h"

namespace zazudi::report::graphics {

// An x/y plot of the report (the Lorenz plot of RR intervals, QT against RR, a power spectrum),
// drawn through the plot chart's renderer from the view's own copy of the points: as points, as a
// connected line or as bars.
class TfrxPlotView : public TfrxCustomGraphicView {
public:
    explicit TfrxPlotView(std::string name);
    std::unique_ptr<engine::ReportObject> clone() const override;
    std::string className() const override { return "TfrxPlotView"; }

    // Copies count points; a count of 0 or less empties the view.
    void setValues(int count, const double x[], const double y[]);
    // 0: points; 1: a line; any other value: bars.
    void setStyle(int style) { state_.style = style; }

    int count() const noexcept { return static_cast<int>(xs_->size()); }
    const components::PlotState& chartState() const noexcept { return state_; }
    // The chart's ranges, intervals and patterns are set on its state (the report fills them).
    components::PlotState& chartState() noexcept { return state_; }

protected:
    TfrxPlotView(const TfrxPlotView&) = default;
    void drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const override;
    // The points as x and y, the scale intervals and limits, both number formats and the title,
    // colour, style, interaction and the scale look.
    void writeState(StateTextWriter& out) const override;
    void readState(StateTextReader& in) override;

private:
    components::PlotState state_;
    std::shared_ptr<const std::vector<double>> xs_;
    std::shared_ptr<const std::vector<double>> ys_;
};

} // namespace zazudi::report::graphics
