#pragma once

#include <memory>
#include <string>

#include "components/HistogramState.h"
#include "report/graphics/TfrxCustomGraphicView.h"

namespace zazudi::analysis {
class TTrend;
}

namespace zazudi::report::graphics {

// A histogram of the report (RR intervals, ST levels ...): the counts of a series' values in equal
// bins over [minimum, maximum), counted when the view is filled and drawn through the histogram
// chart's renderer, the fullest bar in the bar colour and the others shaded toward half of it.
class TfrxHistogramView : public TfrxCustomGraphicView {
public:
    explicit TfrxHistogramView(std::string name) : TfrxCustomGraphicView(std::move(name)) { state_.bins.clear(); }
    std::unique_ptr<engine::ReportObject> clone() const override;
    std::string className() const override { return "TfrxHistogramView"; }

    // Ignored when equal to the minimum or not below the maximum.
    void setMinValue(double value);
    // Ignored when equal to the maximum or not above the minimum.
    void setMaxValue(double value);
    void setBinSize(double size) { state_.binSize = size; }
    void setScaleInterval(double interval) { state_.scaleInterval = interval; }
    void setNumberFormat(const std::string& format) { state_.numberFormat = format; }
    // With true, setValues widens the range by whole scale intervals to take in the values, as the
    // study's own histogram does (components::histogramWindowIncluding).
    void setTakesInValues(bool takes) { takesInValues_ = takes; }
    // Counts the series' y values with the minimum, maximum, bin size and scale interval already set.
    void setValues(const analysis::TTrend& series);

    const components::HistogramState& chartState() const noexcept { return state_; }

protected:
    TfrxHistogramView(const TfrxHistogramView&) = default;
    void drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const override;
    // The bins' counts, minimum, maximum, bin size, scale interval, number format, title, colour
    // and the scale look.
    void writeState(StateTextWriter& out) const override;
    void readState(StateTextReader& in) override;

private:
    components::HistogramState state_;
    bool takesInValues_ = false;
};

} // namespace zazudi::report::graphics
