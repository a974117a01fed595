#include "components/PlotGeometry.h"

#include "components/PlotValues.h"
#include "components/TrendState.h"
#include "components/TrendValues.h"

namespace zazudi::components {

namespace {

// The points as a series of x over "time": the line and bar styles walk them as the trend chart
// walks its samples.
class PlotSeries : public TrendValues {
public:
    explicit PlotSeries(const PlotValues& values) : values_(values) {}
    int count() const override { return values_.count(); }
    double time(int i) const override { return values_.x(i); }
    double value(int i) const override { return values_.y(i); }

private:
    const PlotValues& values_;
};

} // namespace

PlotGeometry::PlotGeometry(const PlotState& state, int width, int height)
    : state_(state),
      layout_(state.layout(width, height)),
      mapping_(layout_.plotArea(), state.xMin, state.xMax, state.yMin, state.yMax) {}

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

std::vector<TrendShape> PlotGeometry::shapes(const PlotValues& values, bool bars) const {
    if (!usable()) return {};
    const PlotSeries series(values);
    TrendState trend;
    // The curve's strips are the scales' own: a report fits them to its font, and a curve laid out
    // with the panel's would stand off its axes.
    static_cast<ChartScaleLook&>(trend) = state_;
    trend.values = &series;
    trend.viewStart = state_.xMin;
    trend.viewEnd = state_.xMax;
    trend.viewMin = state_.yMin;
    trend.viewMax = state_.yMax;
    trend.style = bars ? TrendState::gsBar : TrendState::gsLine;
    trend.holdsLoneSamples = false;
    return TrendGeometry(trend, layout_.width(), layout_.height()).shapes();
}

} // namespace zazudi::components
