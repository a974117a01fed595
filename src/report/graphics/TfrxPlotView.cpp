/*
 * Holds a set of x/y points and draws them through the plot renderer. The points sit in two
 * parallel vectors that are replaced together, by setValues or readState, and are not altered in
 * between; ranges, formats and style are in state_. Drawing copies that state, fits its scales to
 * the device and lends it the points for the length of the call.
 */
#include "report/graphics/TfrxPlotView.h"

#include <QPainter>
#include <limits>

#include "components/PlotRenderer.h"
#include "components/PlotValues.h"
#include "report/graphics/StateText.h"

namespace zazudi::report::graphics {
namespace {

// Lets the renderer read the two vectors by index. The count comes from xs_ alone, so ys_ must be
// at least as long, and both vectors must outlive this object.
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

// Empty vectors stand in for null, so count, writeState and drawGraphic can dereference the
// pointers on a view that was not filled.
TfrxPlotView::TfrxPlotView(std::string name)
    : TfrxCustomGraphicView(std::move(name)),
      xs_(std::make_shared<const std::vector<double>>()),
      ys_(std::make_shared<const std::vector<double>>()) {}

// Both views point to the same vectors afterwards; filling one of them gives it new vectors and
// leaves the other as it was.
std::unique_ptr<engine::ReportObject> TfrxPlotView::clone() const {
    return std::unique_ptr<engine::ReportObject>(new TfrxPlotView(*this));
}

void TfrxPlotView::writeState(StateTextWriter& out) const {
    out.integer(static_cast<long long>(xs_->size()));
    // Each x is followed by its y, the pairing that readState expects.
    for (std::size_t i = 0; i < xs_->size(); ++i) {
        out.number((*xs_)[i]);
        out.number((*ys_)[i]);
    }
    for (const double value : {state_.xInterval, state_.yInterval, state_.xMin, state_.xMax, state_.yMin, state_.yMax})
        out.number(value);
    out.text(state_.xNumberFormat);
    out.text(state_.yNumberFormat);
    out.text(state_.title);
    out.integer(state_.color);
    out.integer(state_.style);
    out.integer(state_.interaction);
    writeLook(out, state_);
}

void TfrxPlotView::readState(StateTextReader& in) {
    // Two numbers belong to each point, hence the 2. Sizing ys from xs keeps the vectors equally
    // long, which writeState and the adapter rely on.
    std::vector<double> xs(in.count(2));
    std::vector<double> ys(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = in.number();
        ys[i] = in.number();
    }
    xs_ = std::make_shared<const std::vector<double>>(std::move(xs));
    ys_ = std::make_shared<const std::vector<double>>(std::move(ys));
    for (double* value : {&state_.xInterval, &state_.yInterval, &state_.xMin, &state_.xMax, &state_.yMin, &state_.yMax})
        *value = in.number();
    state_.xNumberFormat = in.text(kPatternLength);
    state_.yNumberFormat = in.text(kPatternLength);
    state_.title = in.text(kTitleLength);
    state_.color = static_cast<components::TColor>(in.integer(kLeastInt, kMostInt));
    state_.style = static_cast<int>(in.integer(kLeastInt, kMostInt));
    state_.interaction = static_cast<int>(in.integer(kLeastInt, kMostInt));
    readLook(in, state_);
}

void TfrxPlotView::setValues(int count, const double x[], const double y[]) {
    // A null array or a count of 0 or less gives n = 0. Both ranges below are then empty, which is
    // valid even for a null pointer, and earlier points are dropped.
    const std::size_t n = count > 0 && x != nullptr && y != nullptr ? static_cast<std::size_t>(count) : 0;
    xs_ = std::make_shared<const std::vector<double>>(x, x + n);
    ys_ = std::make_shared<const std::vector<double>>(y, y + n);
}

void TfrxPlotView::drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const {
    const CopiedPoints points(*xs_, *ys_);
    components::PlotState state = state_;
    fitChartScales(state, painter, context, state.yNumberFormat);
    // Set on the local copy, since points goes out of scope with this call.
    state.values = &points;
    state.numberForms = numberForms();
    components::PlotRenderer().draw(painter, device, state);
}

} // namespace zazudi::report::graphics
