#include "report/graphics/TfrxPlot3DView.h"

#include <QPainter>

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

void TfrxPlot3DView::setXValueLimits(double minimum, double maximum) {
    state_.xMin = minimum;
    state_.xMax = maximum;
}

void TfrxPlot3DView::setYValueLimits(double minimum, double maximum) {
    state_.yMin = minimum;
    state_.yMax = maximum;
}

void TfrxPlot3DView::setZValueLimits(double minimum, double maximum) {
    state_.zMin = minimum;
    state_.zMax = maximum;
}

void TfrxPlot3DView::setScaleInterval(double xInterval, double yInterval, double zInterval) {
    state_.xInterval = xInterval;
    state_.yInterval = yInterval;
    state_.zInterval = zInterval;
}

void TfrxPlot3DView::setNumberFormat(const std::string& xFormat, const std::string& yFormat, const std::string& zFormat) {
    state_.xNumberFormat = xFormat;
    state_.yNumberFormat = yFormat;
    state_.zNumberFormat = zFormat;
}

void TfrxPlot3DView::drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext&) const {
    const CopiedGrid grid(*grid_);
    components::Plot3DState state = state_;
    state.values = &grid;
    components::Plot3DRenderer().draw(painter, device, state);
}

} // namespace zazudi::report::graphics
