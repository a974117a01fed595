#include "components/PlotGeometry.h"

#include <cmath>

#include "components/PlotValues.h"

namespace zazudi::components {

PlotGeometry::PlotGeometry(const PlotState& state, const ChartRect& plot)
    : state_(state), mapping_(plot, state.xMin, state.xMax, state.yMin, state.yMax) {}

std::vector<ScaleMark> PlotGeometry::xMarks(double labelWidth, int limit) const {
    if (!usable()) return {};
    const ScaleStep step = markStep(labelWidth, xAxis().scale, state_.xInterval);
    return step.usable() ? scaleMarks(xAxis(), step.step, limit) : std::vector<ScaleMark>{};
}

std::vector<ScaleMark> PlotGeometry::yMarks(double labelHeight, int limit) const {
    if (!usable()) return {};
    const ScaleStep step = markStep(labelHeight, -yAxis().scale, state_.yInterval);
    return step.usable() ? scaleMarks(yAxis(), step.step, limit) : std::vector<ScaleMark>{};
}

std::vector<PlotStroke> PlotGeometry::strokes(const PlotValues& values, bool bars) const {
    std::vector<PlotStroke> result;
    if (!usable()) return result;
    const int n = values.count();
    const auto next = [&](int i) {
        for (++i; i < n; ++i) {
            if (std::isfinite(values.x(i)) && std::isfinite(values.y(i))) break;
        }
        return i;
    };
    const double pixelX = 1.0 / xAxis().scale;
    const auto point = [&](double x, double y) { return PixelPoint{xAxis().pixel(x), yAxis().pixel(y)}; };
    const int zero = yAxis().pixel(0.0);

    int i = next(-1);
    if (i >= n) return result;
    for (int j = next(i); j < n && values.x(j) < state_.xMin; j = next(j)) i = j;
    for (int j = next(i); j < n && values.x(i) < state_.xMax; j = next(i)) {
        const double xi = values.x(i);
        const double yi = values.y(i);
        if (values.x(j) - xi >= pixelX) {
            if (bars)
                result.push_back({PlotStroke::Bar, {xAxis().pixel(xi), zero}, point(values.x(j), yi)});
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
        const int x = xAxis().pixel(xi);
        if (bars) {
            result.push_back({PlotStroke::Line, {x, zero}, {x, yAxis().pixel(std::fmin(lo, 0.0))}});
            result.push_back({PlotStroke::Line, {x, zero}, {x, yAxis().pixel(std::fmax(hi, 0.0))}});
        } else {
            result.push_back({PlotStroke::Line, {x, yAxis().pixel(lo)}, {x, yAxis().pixel(hi)}});
        }
        i = last;
    }
    return result;
}

} // namespace zazudi::components
