#pragma once

#include <QString>
#include <array>
#include <memory>

#include "components/ColorCodes.h"
#include "views/THistogramGraphicValues.h"
#include "views/TTrendGraphicValues.h"

class QWidget;

namespace zazudi::study {
class TZazudiStudy;
}

// The trend and histogram charts of the result views, each with the adapter it reads. A view owns
// both: the chart through Qt's parent, the adapter here, so that the adapter lives as long as the
// chart can read it.
namespace zazudi::views {

// The VCL colours (0x00BBGGRR) the result charts draw with.
namespace chartColours {
inline constexpr components::TColor blue = 0xFF0000;
inline constexpr components::TColor teal = 0x808000;
inline constexpr components::TColor red = 0x0000FF;
inline constexpr components::TColor maroon = 0x000080;
inline constexpr components::TColor green = 0x008000;
inline constexpr components::TColor gray = 0x808080;
} // namespace chartColours

struct TrendLook {
    components::TColor colour = 0;
    double minValue = 0.0;
    double maxValue = 1.0;
    double valueInterval = 1.0;
    bool bars = false;
    const char* numberFormat = "0.0";
};

struct HistogramLook {
    components::TColor colour = 0;
    double minValue = 0.0;
    double maxValue = 1.0;
    double binSize = 0.1;
    double scaleInterval = 0.1;
    const char* numberFormat = "0.0";
    bool takesInValues = false;  // see HistogramControl::setTakesInValues
};

struct ResultTrend {
    components::TTrendGraphic* chart = nullptr;
    std::unique_ptr<TTrendGraphicValues> values;

    // The chart reads the series (null: none) from now on; its window spans the recording in whole
    // hours, from start to start + hours × (1/24), whatever the series holds.
    void show(const analysis::TTrend* series, double start, int hours);
    // Deletes the chart, then its adapter.
    void release();
};

struct ResultHistogram {
    components::THistogramGraphic* chart = nullptr;
    std::unique_ptr<THistogramGraphicValues> values;

    // The chart counts the series (null: none) from now on.
    void show(const analysis::TTrend* series);
    // Counts the values again and repaints.
    void recount();
    void release();
};

// The chart of the channel's slot; null outside the slots or before it is built.
template <typename Slot, std::size_t N>
auto chartOf(const std::array<Slot, N>& charts, int channel) -> decltype(charts[0].chart) {
    return channel >= 0 && channel < static_cast<int>(N) ? charts[static_cast<std::size_t>(channel)].chart : nullptr;
}

// A new trend over the whole recording with a 30-minute time scale; the caller places it.
ResultTrend makeResultTrend(const TrendLook& look, const analysis::TTrend* series, double start, int hours,
                            const QString& title, QWidget* parent);
ResultHistogram makeResultHistogram(const HistogramLook& look, const analysis::TTrend* series, const QString& title,
                                    QWidget* parent);

// The channels of the study's recording that have charts: at most the four slots of a per-channel
// result; 0 without a recording.
int chartChannelCount(const study::TZazudiStudy& study);
// The name of the study's channel (from 0) as its titles show it; empty for a channel it lacks.
QString channelName(const study::TZazudiStudy& study, int channel);

} // namespace zazudi::views
