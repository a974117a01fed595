#pragma once

#include <memory>
#include <string>
#include <vector>

#include "components/Plot3DState.h"
#include "report/graphics/TfrxCustomGraphicView.h"

namespace zazudi::report::graphics {

// The 3-D plot of the report (the hourly power spectra): a grid of heights, row 0 at the back,
// drawn through the 3-D chart's renderer from the view's own copy of the grid.
class TfrxPlot3DView : public TfrxCustomGraphicView {
public:
    explicit TfrxPlot3DView(std::string name);
    std::unique_ptr<engine::ReportObject> clone() const override;
    std::string className() const override { return "TfrxPlot3DView"; }

    // Copies xCount columns x, yCount rows y and the heights z (row after row, xCount each); an x
    // count of 0 or less empties the view, as does a negative y count.
    void setValues(int xCount, int yCount, const double x[], const double y[], const double z[]);
    // 0: lines; any other value: bars.
    void setStyle(int style) { state_.style = style; }

    int xCount() const noexcept { return static_cast<int>(grid_->x.size()); }
    int yCount() const noexcept { return static_cast<int>(grid_->y.size()); }
    const components::Plot3DState& chartState() const noexcept { return state_; }
    // The chart's ranges, intervals and patterns are set on its state (the report fills them).
    components::Plot3DState& chartState() noexcept { return state_; }
    // The chart's state as the view draws it on that painter's device rectangle: the scale font
    // by the views' rule, a depth of 40 mm of the view, strips measured in that font, no shading.
    components::Plot3DState drawnState(const QPainter& painter, const QRect& device,
                                       const engine::DrawContext& context) const;

    struct Grid {
        std::vector<double> x;
        std::vector<double> y;
        std::vector<double> z;  // z of column i in row j at i + j x columns
    };

protected:
    TfrxPlot3DView(const TfrxPlot3DView&) = default;
    void drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const override;
    // The column and row counts, x, y, and z row after row, the three scale intervals and limits,
    // the three number formats and the title, colour, style, interaction, depth and the scale look.
    void writeState(StateTextWriter& out) const override;
    void readState(StateTextReader& in) override;

private:
    components::Plot3DState state_;
    std::shared_ptr<const Grid> grid_;
};

} // namespace zazudi::report::graphics
