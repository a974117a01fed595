/*
 * Copies a trend series onto a clock-time axis and draws it through the trend renderer. setValues
 * converts the sample times, cuts off what lies past the recorded time and widens the limits in
 * state_ to fit the copy. Times and values are parallel vectors, replaced as a pair and shared
 * between a view and its clones. Drawing lends them to a fitted copy of the state, so repeated
 * drawing leaves the view unchanged.
 */
#include "report/graphics/TfrxTrendView.h"

#include <QPainter>
#include <limits>

#include "analysis/TTrend.h"
#include "components/TrendGeometry.h"
#include "components/TrendRenderer.h"
#include "components/TrendValues.h"
#include "report/graphics/StateText.h"

namespace zazudi::report::graphics {
namespace {

// Gives the renderer and the limit calculation indexed access without another copy. The count is
// that of times_, so values_ must match it in length.
class CopiedTrend : public components::TrendValues {
public:
    CopiedTrend(const std::vector<double>& times, const std::vector<double>& values) : times_(times), values_(values) {}
    int count() const override { return static_cast<int>(times_.size()); }
    double time(int i) const override { return times_[static_cast<std::size_t>(i)]; }
    double value(int i) const override { return values_[static_cast<std::size_t>(i)]; }

private:
    const std::vector<double>& times_;
    const std::vector<double>& values_;
};

} // namespace

// The pointers are set to empty vectors from the start, because the other methods dereference them
// unchecked.
TfrxTrendView::TfrxTrendView(std::string name)
    : TfrxCustomGraphicView(std::move(name)),
      times_(std::make_shared<const std::vector<double>>()),
      values_(std::make_shared<const std::vector<double>>()) {}

std::unique_ptr<engine::ReportObject> TfrxTrendView::clone() const {
    return std::unique_ptr<engine::ReportObject>(new TfrxTrendView(*this));
}

// The copy ends at the first sample past recordedSeconds; one exactly at the end is kept. With
// 5400 and x of 0, 3600 and 7200, the first two are copied. The default of infinity cuts nothing
// off. A negative count is raised to 0, as it would become a huge size in reserve.
void TfrxTrendView::setValues(double start, const analysis::TTrend& series, double recordedSeconds) {
    const int n = std::max(0, series.count());
    std::vector<double> times;
    std::vector<double> values;
    times.reserve(static_cast<std::size_t>(n));
    values.reserve(static_cast<std::size_t>(n));
    // The x ascend, so the first one past the end closes the copy.
    for (int i = 0; i < n && !(series.x(i) > recordedSeconds); ++i) {
        // start counts in days and x in seconds, with 86400 seconds to a day: a start of 100.25
        // and an x of 43200 give 100.75.
        times.push_back(start + series.x(i) / 86400.0);
        // A gap where the series holds no value, as on the screen.
        values.push_back(series.chartValue(i));
    }
    times_ = std::make_shared<const std::vector<double>>(std::move(times));
    values_ = std::make_shared<const std::vector<double>>(std::move(values));
    // Comes after the limits are set by the caller and changes them in state_. They are not reset
    // here, so a second fill begins with the limits the first one left.
    components::includeValuesInLimits(state_, CopiedTrend(*times_, *values_));
}

void TfrxTrendView::writeState(StateTextWriter& out) const {
    out.integer(static_cast<long long>(times_->size()));
    // Time and value alternate, sample by sample, so that readState can fill both vectors in one
    // loop.
    for (std::size_t i = 0; i < times_->size(); ++i) {
        out.number((*times_)[i]);
        out.number((*values_)[i]);
    }
    for (const double value : {state_.timeInterval, state_.valueInterval, state_.timeLimitStart, state_.timeLimitEnd,
                               state_.valueLimitMin, state_.valueLimitMax, state_.viewStart, state_.viewEnd,
                               state_.viewMin, state_.viewMax})
        out.number(value);
    out.text(state_.numberFormat);
    out.text(state_.title);
    out.integer(state_.color);
    out.integer(state_.style);
    out.flag(state_.holdsLoneSamples);
    writeLook(out, state_);
}

void TfrxTrendView::readState(StateTextReader& in) {
    // Each sample takes two numbers, so the reader is asked for a count of pairs; values then gets
    // the same length as times.
    std::vector<double> times(in.count(2));
    std::vector<double> values(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        times[i] = in.number();
        values[i] = in.number();
    }
    times_ = std::make_shared<const std::vector<double>>(std::move(times));
    values_ = std::make_shared<const std::vector<double>>(std::move(values));
    // The order must match the list in writeState, as the numbers are told apart by position
    // alone.
    for (double* value : {&state_.timeInterval, &state_.valueInterval, &state_.timeLimitStart, &state_.timeLimitEnd,
                          &state_.valueLimitMin, &state_.valueLimitMax, &state_.viewStart, &state_.viewEnd,
                          &state_.viewMin, &state_.viewMax})
        *value = in.number();
    state_.numberFormat = in.text(kPatternLength);
    state_.title = in.text(kTitleLength);
    state_.color = static_cast<components::TColor>(in.integer(kLeastInt, kMostInt));
    // The number is cast as in setStyle, so a style outside the named ones can be held and
    // survives saving.
    state_.style = static_cast<components::TrendState::TGraphStyle>(in.integer(kLeastInt, kMostInt));
    state_.holdsLoneSamples = in.flag();
    readLook(in, state_);
}

// The front is the earliest time because the samples are copied in ascending order. The check for
// empty is needed, as front and back are undefined on an empty vector.
double TfrxTrendView::startTime() const { return times_->empty() ? 0.0 : times_->front(); }
double TfrxTrendView::endTime() const { return times_->empty() ? 0.0 : times_->back(); }

void TfrxTrendView::drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const {
    // Declared before the state that points to it and kept until draw returns; the vectors it
    // refers to are held by the view.
    const CopiedTrend values(*times_, *values_);
    components::TrendState state = state_;
    fitChartScales(state, painter, context, state.numberFormat);
    state.values = &values;
    state.numberForms = numberForms();
    components::TrendRenderer().draw(painter, device, state);
}

} // namespace zazudi::report::graphics
