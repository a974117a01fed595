/*
 * Builds the trend and histogram charts from a look and a series, points them at another series
 * and takes them down again. The make functions configure a new chart first and finish with show,
 * which exchanges the adapter the chart reads. A trend's show also sets the time axis and
 * repaints; a histogram's show only hands over the adapter, and recount does the counting and
 * repainting. Both show and recount use the chart pointer unchecked, so they may not follow
 * release on the same object.
 */
#include "views/ResultCharts.h"

#include <algorithm>

#include "signal/TChannel.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace zazudi::views {
namespace {
// Times are in days, so an hour is 1/24.
constexpr double kDaysPerHour = 1.0 / 24.0;
// Half an hour out of a day's 1440 minutes, about 0.0208 days.
constexpr double kThirtyMinutes = 30.0 / 1440.0;
} // namespace

void ResultTrend::show(const analysis::TTrend* series, double start, int hours) {
    // The chart keeps the old adapter's pointer until it takes the new one.
    auto next = std::make_unique<TTrendGraphicValues>(series, start);
    components::TrendControl& control = chart->control();
    control.setValues(next.get());
    values = std::move(next);
    // 24 hours give a span of 1.0, so a start of 45000.25 ends the axis at 45001.25.
    const double span = hours * kDaysPerHour;
    control.setTimeLimits(start, start + span);
    control.updateGraphic();
}

void ResultTrend::release() {
    // The chart goes first because it still holds the adapter's raw pointer. Deleting a child also
    // removes it from its Qt parent, which then does not delete it again; a second release finds
    // only nulls and does nothing.
    delete chart;
    chart = nullptr;
    values.reset();
}

void ResultHistogram::show(const analysis::TTrend* series) {
    auto next = std::make_unique<THistogramGraphicValues>(series);
    chart->control().setValues(next.get());
    // The move destroys the old adapter, so it has to come after the control has taken the new
    // one.
    values = std::move(next);
}

void ResultHistogram::recount() {
    components::HistogramControl& control = chart->control();
    control.recalculate();
    control.updateGraphic();
}

void ResultHistogram::release() {
    delete chart;
    chart = nullptr;
    values.reset();
}

ResultTrend makeResultTrend(const TrendLook& look, const analysis::TTrend* series, double start, int hours,
                            const QString& title, QWidget* parent) {
    ResultTrend trend;
    trend.chart = new components::TTrendGraphic(parent);
    components::TrendControl& control = trend.chart->control();
    // Without bars the control keeps the style it was created with.
    if (look.bars) control.setStyle(components::TTrendGraphic::gsBar);
    control.setValueLimits(look.minValue, look.maxValue);
    control.setScaleInterval(kThirtyMinutes, look.valueInterval);
    control.setNumberFormat(look.numberFormat);
    control.setColor(look.colour);
    control.setTitle(title.toStdString());
    // Last, so that the repaint inside show already uses the limits, scale and colour set above.
    trend.show(series, start, hours);
    return trend;
}

ResultHistogram makeResultHistogram(const HistogramLook& look, const analysis::TTrend* series, const QString& title,
                                    QWidget* parent) {
    ResultHistogram histogram;
    histogram.chart = new components::THistogramGraphic(parent);
    components::HistogramControl& control = histogram.chart->control();
    // The maximum first: a range that lies wholly below the default (0 to 1) needs it lowered
    // before the minimum can be set, and one wholly above needs it raised.
    control.setMaxValue(look.maxValue);
    control.setMinValue(look.minValue);
    control.setMaxValue(look.maxValue);
    control.setScaleInterval(look.scaleInterval);
    control.setBinSize(look.binSize);
    control.setTakesInValues(look.takesInValues);
    control.setNumberFormat(look.numberFormat);
    control.setColor(look.colour);
    control.setTitle(title.toStdString());
    histogram.show(series);
    return histogram;
}

int chartChannelCount(const study::TZazudiStudy& study) {
    // A recording of 12 channels gives 4, one of 2 gives 2.
    return study.signal ? std::min(study.signal->getChannelCount(), 4) : 0;
}

QString channelName(const study::TZazudiStudy& study, int channel) {
    const signal::TChannel* info = study.signal ? study.signal->getChannel(channel) : nullptr;
    return info ? QString::fromUtf8(info->getName()) : QString();
}

} // namespace zazudi::views
