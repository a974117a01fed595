#include "components/Plot3DGeometry.h"

#include <algorithm>
#include <cmath>

#include "components/Plot3DValues.h"

namespace zazudi::components {

namespace {

constexpr int kTick = 10;

} // namespace

Plot3DGeometry::Plot3DGeometry(const Plot3DState& state, const ChartRect& plot, int depthLabelWidth)
    : state_(state),
      plot_{plot.left, plot.top, plot.right - std::max(depthLabelWidth, 0), plot.bottom},
      dx_(state.depthX > 0 ? state.depthX : kDepth),
      dy_(state.depthY > 0 ? state.depthY : kDepth) {
    usable_ = state.values != nullptr && usableWindow(state.xMin, state.xMax) &&
              usableWindow(state.yMin, state.yMax) && usableWindow(state.zMin, state.zMax) &&
              plot_.right - dx_ > plot_.left && plot_.top + dy_ < plot_.bottom;
    if (!usable_) return;
    // The floor's front edge is the plot width less the depth; the height scale spans the whole
    // plot height (the surface's rows only the height less the depth).
    xScale_ = (plot_.right - plot_.left - dx_) / (state.xMax - state.xMin);
    zScale_ = (plot_.top - plot_.bottom) / (state.zMax - state.zMin);
    yScale_ = dy_ / (state.yMax - state.yMin);
    yScaleAcross_ = dx_ / (state.yMax - state.yMin);
}

std::vector<Plot3DMark> Plot3DGeometry::heightMarks(int labelHeight) const {
    std::vector<Plot3DMark> marks;
    if (!usable_) return marks;
    const ScaleStep step = markStep(labelHeight, -zScale_, state_.zInterval);
    if (!step.usable()) return marks;
    const int l = plot_.left;
    for (const ScaleMark& mark : scaleMarks({plot_.bottom, state_.zMin, zScale_}, step.step, 0)) {
        const int y = mark.pixel;
        marks.push_back({mark.value,
                         {{l - kTick, y}, {l, y}, {l + dx_, y - dy_}, {plot_.right, y - dy_}},
                         {0, y - labelHeight / 2}});
    }
    return marks;
}

std::vector<Plot3DMark> Plot3DGeometry::xMarks(int labelWidth, int labelTop) const {
    std::vector<Plot3DMark> marks;
    if (!usable_) return marks;
    const ScaleStep step = markStep(labelWidth, xScale_, state_.xInterval);
    if (!step.usable()) return marks;
    const int b = plot_.bottom;
    // The front edge ends at the maximum, the depth short of the plot's right side: marks beyond it
    // labelled frequencies past the spectrum's 0.5 Hz under the empty floor.
    for (const ScaleMark& mark : scaleMarks({plot_.left, state_.xMin, xScale_}, step.step, plot_.right - dx_ + 1)) {
        const int x = mark.pixel;
        marks.push_back({mark.value,
                         {{x, b + kTick}, {x, b}, {x + dx_, b - dy_}, {x + dx_, plot_.top}},
                         {x - labelWidth / 2, labelTop}});
    }
    return marks;
}

std::vector<Plot3DMark> Plot3DGeometry::depthMarks(int labelHeight) const {
    std::vector<Plot3DMark> marks;
    if (!usable_) return marks;
    const ScaleStep step = markStep(labelHeight, yScale_, state_.yInterval);
    if (!step.usable()) return marks;
    // Offsets 0 (the back) to DY (the front edge) inclusive; across, the same depth in DX. The marks
    // count from the back row's own time, not from whole clock hours: the rows are the hours of the
    // recording, which begin where it began, and a label names the row it stands on (a study begun
    // at 20:14 has rows 20:14, 21:14 ...; whole hours labelled 21:00 alone for one row).
    const AxisMap depth{0, state_.yMin, yScale_};
    const AxisMap across{0, state_.yMin, yScaleAcross_};
    for (int k = 0;; ++k) {
        const double value = state_.yMin + k * step.step;
        const ScaleMark mark{value, depth.pixel(value)};
        if (!std::isfinite(value) || mark.pixel > dy_ || (k > 0 && !(value > marks.back().value))) break;
        const int d = across.pixel(mark.value);
        const int y = plot_.bottom - dy_ + mark.pixel;
        const int wall = plot_.left + dx_ - d;
        // On its line rather than across it: the front row's label, centred on the floor's front
        // edge, reached down among the x labels ("21:14" on "0.50").
        marks.push_back({mark.value, {{plot_.right, y}, {wall, y}, {wall, plot_.top}},
                         {plot_.right - d, y - labelHeight}});
    }
    return marks;
}

std::vector<Plot3DRow> Plot3DGeometry::rows(const Plot3DValues& values, bool bars) const {
    std::vector<Plot3DRow> result;
    if (!usable_) return result;
    const int nx = values.xCount();
    const int ny = values.yCount();
    if (nx <= 0 || ny <= 0) return result;
    const Plot3DRows rowPlaces(ny, dx_);
    const Plot3DRows rowHeights(ny, dy_);
    const double rowStepX = static_cast<double>(dx_) / ny;
    const double rowStepY = static_cast<double>(dy_) / ny;
    std::vector<double> xs(static_cast<std::size_t>(nx));
    for (int j = 0; j < nx; ++j) xs[static_cast<std::size_t>(j)] = values.x(j);
    std::vector<int> px(static_cast<std::size_t>(nx));
    result.reserve(static_cast<std::size_t>(ny));
    for (int i = 0; i < ny; ++i) {
        Plot3DRow row;
        row.colour = rowPlaces.colour(state_.color, i);
        const int offsetX = rowPlaces.offset(i);
        const int offsetY = rowHeights.offset(i);
        const int left = plot_.left + dx_ - offsetX;
        const int right = plot_.right - offsetX;
        const int top = plot_.top + offsetY;
        const int base = plot_.bottom - dy_ + offsetY;
        // Counted from 0, not from xMin and zMin.
        const AxisMap xAxis{left, 0.0, (right - left) / (state_.xMax - state_.xMin)};
        const AxisMap zAxis{base, 0.0, (top - base) / (state_.zMax - state_.zMin)};
        for (int j = 0; j < nx; ++j) px[static_cast<std::size_t>(j)] = xAxis.pixel(xs[static_cast<std::size_t>(j)]);
        const auto columnUsable = [&](int j, double z) {
            return std::isfinite(xs[static_cast<std::size_t>(j)]) && std::isfinite(z);
        };
        if (bars) {
            for (int j = 0; j + 1 < nx; ++j) {
                const double z = values.z(j, i);
                if (!columnUsable(j, z) || !std::isfinite(xs[static_cast<std::size_t>(j + 1)])) continue;
                row.bars.push_back({TrendShape::Bar, px[static_cast<std::size_t>(j)], base,
                                    px[static_cast<std::size_t>(j + 1)], zAxis.pixel(z)});
            }
        } else {
            std::vector<PixelPoint> curve;
            const bool front = i == ny - 1;
            for (int j = 0; j < nx; ++j) {
                const double z = values.z(j, i);
                if (!columnUsable(j, z)) {
                    if (!curve.empty()) row.curves.push_back(std::move(curve));
                    curve.clear();
                    continue;
                }
                const PixelPoint point{px[static_cast<std::size_t>(j)], zAxis.pixel(z)};
                curve.push_back(point);
                if (front) continue;
                // The same column of the next row, placed in this row's frame and moved one row step
                // toward the front.
                const double next = values.z(j, i + 1);
                if (!std::isfinite(next)) continue;
                row.connectors.push_back({TrendShape::Segment, point.x, point.y, saturatePixel(point.x - rowStepX),
                                          saturatePixel(zAxis.pixel(next) + rowStepY)});
            }
            if (!curve.empty()) row.curves.push_back(std::move(curve));
        }
        result.push_back(std::move(row));
    }
    return result;
}

} // namespace zazudi::components
