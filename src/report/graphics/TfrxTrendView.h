#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "components/TrendState.h"
#include "report/graphics/TfrxCustomGraphicView.h"

namespace zazudi::analysis {
class TTrend;
}

namespace zazudi::report::graphics {

// A trend of the report (heart rate, ST, HRV ...) over clock time, drawn through the trend chart's
// renderer from the view's own copy of the series: scales with clock labels and value labels, the
// series as a line or as bars.
class TfrxTrendView : public TfrxCustomGraphicView {
public:
    explicit TfrxTrendView(std::string name);
    std::unique_ptr<engine::ReportObject> clone() const override;
    std::string className() const override { return "TfrxTrendView"; }

    // Copies the series; its x (seconds from the recording's start) becomes start + x / 86400.
    // Samples after recordedSeconds are left out: the hourly series run on in empty bins past the
    // recording's end, and a value nobody measured is missing, not 0, so the line stops there.
    // The value limits widen to take in the copied values: set them before.
    void setValues(double start, const analysis::TTrend& series,
                   double recordedSeconds = std::numeric_limits<double>::infinity());
    // 0: a line; any other value: bars.
    void setStyle(int style) { state_.style = static_cast<components::TrendState::TGraphStyle>(style); }

    // The time of the first and of the last sample; 0 without samples.
    double startTime() const;
    double endTime() const;
    int count() const noexcept { return static_cast<int>(times_->size()); }
    const components::TrendState& chartState() const noexcept { return state_; }
    // The chart's ranges, intervals and patterns are set on its state (the report fills them).
    components::TrendState& chartState() noexcept { return state_; }

protected:
    TfrxTrendView(const TfrxTrendView&) = default;
    void drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const override;
    // The samples as time and value, the scale steps, limits and windows, the number format and
    // title, colour, style and the scale look.
    void writeState(StateTextWriter& out) const override;
    void readState(StateTextReader& in) override;

private:
    components::TrendState state_;
    std::shared_ptr<const std::vector<double>> times_;
    std::shared_ptr<const std::vector<double>> values_;
};

} // namespace zazudi::report::graphics
