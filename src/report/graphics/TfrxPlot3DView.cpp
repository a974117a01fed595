/*
 * Keeps a grid of heights with its column and row positions and draws it as a 3-D chart. setValues
 * and readState each build a complete new grid and swap it in, while the look and ranges live in
 * state_. For drawing, drawnState derives a fitted copy of that state, and drawGraphic attaches
 * the grid to it through a small adapter and passes it to the renderer. The stored state is left
 * unchanged by drawing.
 */
#include "report/graphics/TfrxPlot3DView.h"

#include <QPainter>
#include <limits>

#include "components/ChartScale.h"
#include "components/Plot3DRenderer.h"
#include "components/Plot3DValues.h"
#include "report/graphics/StateText.h"

namespace zazudi::report::graphics {
namespace {

// Presents a Grid through the interface the renderer reads. It holds a reference, so the grid must
// outlive it, and indices are not checked.
class CopiedGrid : public components::Plot3DValues {
public:
    explicit CopiedGrid(const TfrxPlot3DView::Grid& grid) : grid_(grid) {}
    int xCount() const override { return static_cast<int>(grid_.x.size()); }
    int yCount() const override { return static_cast<int>(grid_.y.size()); }
    double x(int i) const override { return grid_.x[static_cast<std::size_t>(i)]; }
    double y(int j) const override { return grid_.y[static_cast<std::size_t>(j)]; }
    // Heights lie row after row, so a whole row of columns is skipped for each j: with 3 columns,
    // column 2 of row 1 is at 2 + 1 * 3 = 5.
    double z(int i, int j) const override {
        return grid_.z[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * grid_.x.size()];
    }

private:
    const TfrxPlot3DView::Grid& grid_;
};

constexpr double kDepthMillimetres = 40.0;

} // namespace

// Starts with an empty grid rather than a null pointer, because the counts, writeState and
// drawGraphic dereference grid_ without a check.
TfrxPlot3DView::TfrxPlot3DView(std::string name)
    : TfrxCustomGraphicView(std::move(name)), grid_(std::make_shared<const Grid>()) {}

// The copy shares the grid instead of duplicating it. That holds up because a Grid is const once
// stored: refilling either view replaces its own pointer and leaves the other's numbers alone. The
// constructor is protected, which rules out std::make_unique here.
std::unique_ptr<engine::ReportObject> TfrxPlot3DView::clone() const {
    return std::unique_ptr<engine::ReportObject>(new TfrxPlot3DView(*this));
}

void TfrxPlot3DView::writeState(StateTextWriter& out) const {
    // Both counts go first, since readState must size its vectors before reading numbers. The
    // number of heights is not written, as it is columns times rows.
    out.integer(static_cast<long long>(grid_->x.size()));
    out.integer(static_cast<long long>(grid_->y.size()));
    for (const std::vector<double>* values : {&grid_->x, &grid_->y, &grid_->z})
        for (const double value : *values) out.number(value);
    for (const double value : {state_.xInterval, state_.yInterval, state_.zInterval, state_.xMin, state_.xMax, state_.yMin,
                               state_.yMax, state_.zMin, state_.zMax})
        out.number(value);
    out.text(state_.xNumberFormat);
    out.text(state_.yNumberFormat);
    out.text(state_.zNumberFormat);
    out.text(state_.title);
    out.integer(state_.color);
    out.integer(state_.style);
    out.integer(state_.interaction);
    out.integer(state_.depthX);
    out.integer(state_.depthY);
    writeLook(out, state_);
}

void TfrxPlot3DView::readState(StateTextReader& in) {
    Grid grid;
    grid.x.resize(in.count());
    // Rows of at least one column each, so that the heights fit the rest of the text too.
    grid.y.resize(grid.x.empty() ? in.count() : in.count(grid.x.size() + 1));
    // Each row accounts for one y and one height per column, which is the x count + 1 used above.
    // With 3 columns and 2 rows, 3 + 2 + 6 = 11 numbers follow.
    grid.z.resize(grid.x.size() * grid.y.size());
    for (std::vector<double>* values : {&grid.x, &grid.y, &grid.z})
        for (double& value : *values) value = in.number();
    grid_ = std::make_shared<const Grid>(std::move(grid));
    // These lists must keep the order of the one in writeState; the text carries no field names,
    // so a swapped pair would be read into the wrong fields.
    for (double* value : {&state_.xInterval, &state_.yInterval, &state_.zInterval, &state_.xMin, &state_.xMax, &state_.yMin,
                          &state_.yMax, &state_.zMin, &state_.zMax})
        *value = in.number();
    state_.xNumberFormat = in.text(kPatternLength);
    state_.yNumberFormat = in.text(kPatternLength);
    state_.zNumberFormat = in.text(kPatternLength);
    state_.title = in.text(kTitleLength);
    state_.color = static_cast<components::TColor>(in.integer(kLeastInt, kMostInt));
    state_.style = static_cast<int>(in.integer(kLeastInt, kMostInt));
    state_.interaction = static_cast<int>(in.integer(kLeastInt, kMostInt));
    state_.depthX = static_cast<int>(in.integer(-100000, 100000));
    state_.depthY = static_cast<int>(in.integer(-100000, 100000));
    readLook(in, state_);
}

void TfrxPlot3DView::setValues(int xCount, int yCount, const double x[], const double y[], const double z[]) {
    Grid grid;
    // Zero rows are accepted with columns alone, and then y and z may be null. Input that fails
    // the test leaves the local grid empty, and storing it below clears what the view held before.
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

// Works on a copy so that pixel sizes for one device don't end up in the saved state. The caller
// still has to set the value source.
components::Plot3DState TfrxPlot3DView::drawnState(const QPainter& painter, const QRect& device,
                                                   const engine::DrawContext& context) const {
    components::Plot3DState state = state_;
    fitChartScales(state, painter, context, state.zNumberFormat);
    state.numberForms = numberForms();
    // The depth is 40 millimetres of the view, so it keeps its share of the picture at any zoom and
    // on paper; the scale strips are measured in the labels' font; the ground stays white.
    if (widthMM() > 0.0 && heightMM() > 0.0) {
        // Millimetres become device pixels by the view's own scale: a view 200 mm wide drawn 1000
        // pixels wide gets 40 * 1000 / 200 = 200. With a width or height of 0 the division is
        // skipped and the stored depths are used.
        state.depthX = components::saturatePixel(kDepthMillimetres * device.width() / widthMM());
        state.depthY = components::saturatePixel(kDepthMillimetres * device.height() / heightMM());
    }
    return state;
}

void TfrxPlot3DView::drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const {
    // The adapter must live until draw returns, because the state holds just its address.
    const CopiedGrid grid(*grid_);
    components::Plot3DState state = drawnState(painter, device, context);
    state.values = &grid;
    components::Plot3DRenderer().draw(painter, device, state);
}

} // namespace zazudi::report::graphics
