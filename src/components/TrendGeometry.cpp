#include "components/TrendGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "components/TrendValues.h"

namespace zazudi::components {

namespace {

// The first sample whose time is not before t (count() when none), over ascending times. A time
// that is not a number compares as neither before nor after and only misplaces the answer.
int firstNotBefore(const TrendValues& values, double t) {
    int low = 0;
    int high = values.count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (values.time(middle) < t)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The finite values of a group of samples, from the lowest to the highest.
struct ValueSpan {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();

    void add(double v) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool empty() const { return lo > hi; }
};

} // namespace

TrendGeometry::TrendGeometry(const TrendState& state, int width, int height)
    : state_(state),
      layout_(state.layout(width, height)),
      mapping_(layout_.plotArea(), state.viewStart, state.viewEnd, state.viewMin, state.viewMax) {}

std::vector<ScaleMark> TrendGeometry::valueMarks(int labelHeight) const {
    if (!mapping_.usable()) return {};
    const ScaleStep step = trendValueStep(labelHeight, -mapping_.yScale());
    if (!step.usable()) return {};
    return scaleMarks(mapping_.yAxis(), step.step, layout_.leftStrip().top);
}

std::vector<ScaleMark> TrendGeometry::timeMarks(int labelWidth) const {
    if (!mapping_.usable()) return {};
    const ScaleStep step = trendTimeStep(labelWidth, mapping_.xScale());
    if (!step.usable()) return {};
    return scaleMarks(mapping_.xAxis(), step.step, layout_.bottomStrip().right);
}

int TrendGeometry::walkStart(const TrendValues& values, double start) {
    const int count = values.count();
    if (count <= 0) return 0;
    return std::clamp(firstNotBefore(values, start) - 1, 0, count - 1);
}

int TrendGeometry::sampleAtOrBefore(const TrendValues& values, double t) {
    const int count = values.count();
    if (count <= 0) return 0;
    // The first sample after t, less one.
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (values.time(middle) <= t)
            low = middle + 1;
        else
            high = middle;
    }
    return std::max(low - 1, 0);
}

std::vector<TrendShape> TrendGeometry::shapes() const {
    std::vector<TrendShape> shapes;
    const TrendValues* values = state_.values;
    if (values == nullptr || !mapping_.usable()) return shapes;
    const int n = values->count();
    int s = walkStart(*values, state_.viewStart);
    const bool bars = state_.drawsBars();
    if (s >= n - 1) {
        if (bars && n > 0) addLastBar(*values, shapes);
        return shapes;
    }
    const double pixelTime = 1.0 / mapping_.xScale();
    const int zero = mapping_.y(0.0);
    double ts = values->time(s);
    // Ends at the first sample at or after the window's end; a time that is not a number ends nothing.
    while (s < n - 1 && !(ts >= state_.viewEnd)) {
        const double next = values->time(s + 1);
        if (next - ts >= pixelTime) {
            const double v = values->value(s);
            if (bars) {
                if (std::isfinite(v)) shapes.push_back({TrendShape::Bar, mapping_.x(ts), zero, mapping_.x(next), mapping_.y(v)});
            } else if (const double w = values->value(s + 1); std::isfinite(v) && std::isfinite(w)) {
                shapes.push_back({TrendShape::Segment, mapping_.x(ts), mapping_.y(v), mapping_.x(next), mapping_.y(w)});
            } else if (state_.holdsLoneSamples && std::isfinite(v) &&
                       (s == 0 || !std::isfinite(values->value(s - 1)))) {
                shapes.push_back({TrendShape::Segment, mapping_.x(ts), mapping_.y(v), mapping_.x(next), mapping_.y(v)});
            }
            ++s;
            ts = next;
            continue;
        }
        // The samples within a pixel of sample s make one column at its time.
        ValueSpan span;
        span.add(values->value(s));
        int k = s + 1;
        for (; k < n; ++k) {
            if (!(values->time(k) - ts < pixelTime)) break;
            span.add(values->value(k));
        }
        if (!span.empty() && std::isfinite(ts)) {
            if (bars) {
                span.lo = std::min(span.lo, 0.0);
                span.hi = std::max(span.hi, 0.0);
            }
            const int x = mapping_.x(ts);
            shapes.push_back({TrendShape::Column, x, mapping_.y(span.lo), x, mapping_.y(span.hi)});
        }
        // The next step starts from the group's last sample, and always moves on: where the gap to
        // the next time is not a number, the group holds sample s alone.
        if (k == n) return shapes;  // the group took the last sample in
        s = std::max(k - 1, s + 1);
        ts = values->time(s);
    }
    if (bars && s == n - 1) addLastBar(*values, shapes);
    return shapes;
}

// A bar stands from its sample to the next; the last sample has no next, and was left out: a study
// of one hour showed an empty hourly chart beside a table with its figure. It takes the interval
// of the one before it (one sample alone: up to the window's end).
void TrendGeometry::addLastBar(const TrendValues& values, std::vector<TrendShape>& shapes) const {
    const int last = values.count() - 1;
    const double ts = values.time(last);
    const double v = values.value(last);
    if (!std::isfinite(v) || !std::isfinite(ts) || !(ts < state_.viewEnd)) return;
    const double step = last > 0 ? ts - values.time(last - 1) : state_.viewEnd - ts;
    const double end = std::min(ts + (step > 0.0 ? step : 0.0), state_.viewEnd);
    if (!(end > state_.viewStart)) return;
    shapes.push_back({TrendShape::Bar, mapping_.x(ts), mapping_.y(0.0), mapping_.x(end), mapping_.y(v)});
}

std::optional<int> TrendGeometry::cursorX() const {
    const double t = state_.selectedTime;
    if (!mapping_.usable() || !(t >= state_.viewStart && t <= state_.viewEnd)) return std::nullopt;
    return mapping_.x(t);
}

void includeValuesInLimits(TrendState& state, const TrendValues& values) {
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < values.count(); ++i) {
        const double v = values.value(i);
        if (!std::isfinite(v)) continue;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    const ValueWindow window =
        windowIncluding({state.valueLimitMin, state.valueLimitMax}, state.valueInterval, lowest, highest);
    if (window.minimum == state.valueLimitMin && window.maximum == state.valueLimitMax) return;
    state.setValueLimits(window.minimum, window.maximum);
}

} // namespace zazudi::components
