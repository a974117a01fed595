#include "components/PlotGeometry.h"

#include <cmath>

#include "components/PlotValues.h"

namespace zazudi::components {

PlotGeometry::PlotGeometry(const PlotState& state, const ChartRect& plot) : state_(state), plot_(plot) {
    usable_ = usableWindow(state.xMin, state.xMax) && usableWindow(state.yMin, state.yMax) && !plot.empty();
    if (!usable_) return;
    xAxis_ = {plot.left, state.xMin, (plot.right - plot.left) / (state.xMax - state.xMin)};
    yAxis_ = {plot.bottom, state.yMin, (plot.top - plot.bottom) / (state.yMax - state.yMin)};
}

std::vector<ScaleMark> PlotGeometry::xMarks(double labelWidth, int limit) const {
    if (!usable_) return {};
    const ScaleStep step = markStep(labelWidth, xAxis_.scale, state_.xInterval);
    return step.usable() ? scaleMarks(xAxis_, step.step, limit) : std::vector<ScaleMark>{};
}

std::vector<ScaleMark> PlotGeometry::yMarks(double labelHeight, int limit) const {
    if (!usable_) return {};
    const ScaleStep step = markStep(labelHeight, -yAxis_.scale, state_.yInterval);
    return step.usable() ? scaleMarks(yAxis_, step.step, limit) : std::vector<ScaleMark>{};
}

std::vector<PlotStroke> PlotGeometry::strokes(const PlotValues& values, bool bars) const {
    std::vector<PlotStroke> result;
    if (!usable_) return result;
    const int n = values.count();
    const auto next = [&](int i) {
        for (++i; i < n; ++i) {
            if (std::isfinite(values.x(i)) && std::isfinite(values.y(i))) break;
        }
        return i;
    };
    const double pixelX = 1.0 / xAxis_.scale;
    const auto point = [&](double x, double y) { return PixelPoint{xAxis_.pixel(x), yAxis_.pixel(y)}; };
    const int zero = yAxis_.pixel(0.0);

    int i = next(-1);
    if (i >= n) return result;
    for (int j = next(i); j < n && values.x(j) < state_.xMin; j = next(j)) i = j;
    for (int j = next(i); j < n && values.x(i) < state_.xMax; j = next(i)) {
        const double xi = values.x(i);
        const double yi = values.y(i);
        if (values.x(j) - xi >= pixelX) {
            if (bars)
                result.push_back({PlotStroke::Bar, {xAxis_.pixel(xi), zero}, point(values.x(j), yi)});
            else
                result.push_back({PlotStroke::Line, point(xi, yi), point(values.x(j), values.y(j))});
            i = j;
            continue;
        }
        // Points closer than a pixel: one stroke over their extent, so that the strokes drawn are
        // bounded by the plot's width however many points there are.
        double lo = yi;
        double hi = yi;
        int last = i;
        for (int k = j; k < n && values.x(k) - xi < pixelX; k = next(k)) {
            lo = std::fmin(lo, values.y(k));
            hi = std::fmax(hi, values.y(k));
            last = k;
        }
        const int x = xAxis_.pixel(xi);
        if (bars) {
            result.push_back({PlotStroke::Line, {x, zero}, {x, yAxis_.pixel(std::fmin(lo, 0.0))}});
            result.push_back({PlotStroke::Line, {x, zero}, {x, yAxis_.pixel(std::fmax(hi, 0.0))}});
        } else {
            result.push_back({PlotStroke::Line, {x, yAxis_.pixel(lo)}, {x, yAxis_.pixel(hi)}});
        }
        i = last;
    }
    return result;
}

} // namespace zazudi::components
