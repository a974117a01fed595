#include "report/graphics/TfrxPlotView.h"

#include <QPainter>

#include "components/PlotRenderer.h"
#include "components/PlotValues.h"

namespace zazudi::report::graphics {
namespace {

class CopiedPoints : public components::PlotValues {
public:
    CopiedPoints(const std::vector<double>& xs, const std::vector<double>& ys) : xs_(xs), ys_(ys) {}
    int count() const override { return static_cast<int>(xs_.size()); }
    double x(int i) const override { return xs_[static_cast<std::size_t>(i)]; }
    double y(int i) const override { return ys_[static_cast<std::size_t>(i)]; }

private:
    const std::vector<double>& xs_;
    const std::vector<double>& ys_;
};

} // namespace

TfrxPlotView::TfrxPlotView(std::string name)
    : TfrxCustomGraphicView(std::move(name)),
      xs_(std::make_shared<const std::vector<double>>()),
      ys_(std::make_shared<const std::vector<double>>()) {}

std::unique_ptr<engine::ReportObject> TfrxPlotView::clone() const {
    return std::unique_ptr<engine::ReportObject>(new TfrxPlotView(*this));
}

void TfrxPlotView::setValues(int count, const double x[], const double y[]) {
    const std::size_t n = count > 0 && x != nullptr && y != nullptr ? static_cast<std::size_t>(count) : 0;
    xs_ = std::make_shared<const std::vector<double>>(x, x + n);
    ys_ = std::make_shared<const std::vector<double>>(y, y + n);
}

void TfrxPlotView::drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const {
    const CopiedPoints points(*xs_, *ys_);
    components::PlotState state = state_;
    fitChartScales(state, painter, context, state.yNumberFormat);
    state.values = &points;
    state.numberForms = numberForms();
    components::PlotRenderer().draw(painter, device, state);
}

} // namespace zazudi::report::graphics
