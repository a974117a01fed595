#include "report/graphics/TfrxPlot3DView.h"

#include <QPainter>

#include "components/ChartScale.h"
#include "components/Plot3DRenderer.h"
#include "components/Plot3DValues.h"

namespace zazudi::report::graphics {
namespace {

class CopiedGrid : public components::Plot3DValues {
public:
    explicit CopiedGrid(const TfrxPlot3DView::Grid& grid) : grid_(grid) {}
    int xCount() const override { return static_cast<int>(grid_.x.size()); }
    int yCount() const override { return static_cast<int>(grid_.y.size()); }
    double x(int i) const override { return grid_.x[static_cast<std::size_t>(i)]; }
    double y(int j) const override { return grid_.y[static_cast<std::size_t>(j)]; }
    double z(int i, int j) const override {
        return grid_.z[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * grid_.x.size()];
    }

private:
    const TfrxPlot3DView::Grid& grid_;
};

constexpr double kDepthMillimetres = 40.0;

} // namespace

TfrxPlot3DView::TfrxPlot3DView(std::string name)
    : TfrxCustomGraphicView(std::move(name)), grid_(std::make_shared<const Grid>()) {}

std::unique_ptr<engine::ReportObject> TfrxPlot3DView::clone() const {
    return std::unique_ptr<engine::ReportObject>(new TfrxPlot3DView(*this));
}

void TfrxPlot3DView::setValues(int xCount, int yCount, const double x[], const double y[], const double z[]) {
    Grid grid;
    if (xCount > 0 && yCount >= 0 && x != nullptr && (yCount == 0 || (y != nullptr && z != nullptr))) {
        const auto columns = static_cast<std::size_t>(xCount);
        const auto rows = static_cast<std::size_t>(yCount);
        grid.x.assign(x, x + columns);
        if (rows > 0) {
            grid.y.assign(y, y + rows);
            grid.z.assign(z, z + columns * rows);
        }
    }
    grid_ = std::make_shared<const Grid>(std::move(grid));
}

components::Plot3DState TfrxPlot3DView::drawnState(const QPainter& painter, const QRect& device,
                                                   const engine::DrawContext& context) const {
    components::Plot3DState state = state_;
    fitChartScales(state, painter, context, state.zNumberFormat);
    state.numberForms = numberForms();
    // The depth is 40 millimetres of the view, so it keeps its share of the picture at any zoom and
    // on paper; the scale strips are measured in the labels' font; the ground stays white.
    if (widthMM() > 0.0 && heightMM() > 0.0) {
        state.depthX = components::saturatePixel(kDepthMillimetres * device.width() / widthMM());
        state.depthY = components::saturatePixel(kDepthMillimetres * device.height() / heightMM());
    }
    return state;
}

void TfrxPlot3DView::drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const {
    const CopiedGrid grid(*grid_);
    components::Plot3DState state = drawnState(painter, device, context);
    state.values = &grid;
    components::Plot3DRenderer().draw(painter, device, state);
}

} // namespace zazudi::report::graphics
