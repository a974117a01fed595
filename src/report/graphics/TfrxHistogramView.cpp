/*
 * Counts a series into equal bins when the view is filled and draws the histogram from those
 * counts, so the series isn't needed afterwards. setValues reads the range, bin size and scale
 * interval held in state_, may widen the range, and leaves the counts there. Drawing and saving
 * work from that same state. The range and bin size must therefore be set before the values:
 * changing them later does not recount.
 */
#include "report/graphics/TfrxHistogramView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/TTrend.h"
#include "components/ChartScale.h"
#include "components/HistogramRenderer.h"
#include "components/HistogramValues.h"
#include "report/graphics/StateText.h"

namespace zazudi::report::graphics {
namespace {

// The renderer draws the bars of a histogram that has a source; the view's values were counted
// into its bins when it was filled and are not kept.
class CountedValues : public components::HistogramValues {
public:
    int count() const override { return 0; }
    double value(int) const override { return 0.0; }
};

} // namespace

std::unique_ptr<engine::ReportObject> TfrxHistogramView::clone() const {
    return std::unique_ptr<engine::ReportObject>(new TfrxHistogramView(*this));
}

void TfrxHistogramView::writeState(StateTextWriter& out) const {
    out.integer(static_cast<long long>(state_.bins.size()));
    for (const int count : state_.bins) out.integer(count);
    out.integer(state_.belowScale);
    out.integer(state_.aboveScale);
    for (const double value : {state_.minValue, state_.maxValue, state_.binSize, state_.scaleInterval}) out.number(value);
    out.text(state_.numberFormat);
    out.text(state_.title);
    out.integer(state_.color);
    writeLook(out, state_);
}

// Takes the fields in the order writeState puts them out, so a field added to one needs the same
// place in the other. takesInValues_ is not part of the text, so the view keeps the setting it
// had.
void TfrxHistogramView::readState(StateTextReader& in) {
    state_.bins.assign(in.count(), 0);
    for (int& count : state_.bins) count = static_cast<int>(in.integer(0, std::numeric_limits<int>::max()));
    state_.belowScale = static_cast<int>(in.integer(0, std::numeric_limits<int>::max()));
    state_.aboveScale = static_cast<int>(in.integer(0, std::numeric_limits<int>::max()));
    for (double* value : {&state_.minValue, &state_.maxValue, &state_.binSize, &state_.scaleInterval}) *value = in.number();
    state_.numberFormat = in.text(kPatternLength);
    state_.title = in.text(kTitleLength);
    state_.color = static_cast<components::TColor>(in.integer(kLeastInt, kMostInt));
    readLook(in, state_);
}

// The minimum must stay below the maximum, so the order of the two setters matters. To move a
// range of 0 to 100 up to 200 to 300, set the maximum first: a minimum of 200 is refused while the
// maximum is 100. NaN fails the comparison and is ignored too.
void TfrxHistogramView::setMinValue(double value) {
    if (value != state_.minValue && value < state_.maxValue) state_.minValue = value;
}

// Moving the range down needs the opposite order, the minimum first.
void TfrxHistogramView::setMaxValue(double value) {
    if (value != state_.maxValue && value > state_.minValue) state_.maxValue = value;
}

void TfrxHistogramView::setValues(const analysis::TTrend& series) {
    state_.belowScale = 0;
    state_.aboveScale = 0;
    if (takesInValues_) {
        // Opposite infinities let the first finite value replace both; without one, lowest stays
        // above highest.
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -lowest;
        for (int i = 0; i < series.count(); ++i) {
            const double v = series.chartValue(i);
            if (!std::isfinite(v)) continue;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        const components::ValueWindow window = components::histogramWindowIncluding(
            {state_.minValue, state_.maxValue}, state_.scaleInterval, lowest, highest);
        state_.minValue = window.minimum;
        state_.maxValue = window.maximum;
    }
    // Built after the widening, because the bins are laid out from the final minimum and maximum.
    const components::HistogramBinning binning(state_.minValue, state_.maxValue, state_.binSize);
    // A negative bin count would become a huge size in the cast, hence the floor of 0.
    state_.bins.assign(static_cast<std::size_t>(std::max(0, binning.binCount())), 0);
    for (int i = 0; i < series.count(); ++i) {
        const double v = series.chartValue(i);
        const int bin = binning.binOf(v);
        // A negative bin means the value has none. If finite, it is then tallied below or above
        // the scale, but just when takesInValues_ is set; otherwise both tallies stay 0.
        if (bin >= 0)
            ++state_.bins[static_cast<std::size_t>(bin)];
        else if (takesInValues_ && std::isfinite(v))
            ++(v < state_.minValue ? state_.belowScale : state_.aboveScale);
    }
}

void TfrxHistogramView::drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const {
    const CountedValues counted;
    // Drawing works on a copy, as the source set below is a local that must not stay behind in the
    // view's state.
    components::HistogramState state = state_;
    fitChartScales(state, painter, context);
    state.values = &counted;
    state.numberForms = numberForms();
    components::HistogramRenderer().draw(painter, device, state);
}

} // namespace zazudi::report::graphics
