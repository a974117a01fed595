#pragma once

#include <string>
#include <utility>

#include "components/ChartPanelLayout.h"
#include "components/ColorCodes.h"
#include "platform/FormatSettings.h"

namespace zazudi::components {

class TrendValues;

// What a trend chart shows: one series over a time window and a value window, a cursor at the
// selected sample, and while the user drags a range over the curve, the band of that range. The
// windows move with every interaction; the limits are where reset returns. Times are in days
// (TDateTime), pixels in picture pixels. The value source is borrowed; its owner detaches it (sets
// null) before freeing it.
struct TrendState : ChartScaleLook {
    // The integers the report saves: 0 draws a curve, every other value bars.
    enum TGraphStyle : int { gsLine = 0, gsBar = 1 };

    static constexpr double kTenSeconds = 10.0 / 86400.0;

    const TrendValues* values = nullptr;
    double viewStart = 0.0;
    double viewEnd = 0.0;
    double viewMin = -1.0;
    double viewMax = 1.0;
    double timeLimitStart = 0.0;
    double timeLimitEnd = 0.0;
    double valueLimitMin = 0.0;
    double valueLimitMax = 0.0;
    // The scales' base steps; the drawing chooses its own, so these matter only to normalize.
    double timeInterval = kTenSeconds;
    double valueInterval = 1.0;
    std::string numberFormat = "0.0";
    // The separators of the scale's numbers; null: the desktop's. The report's views point it at
    // their language's forms, which outlive the drawing.
    const platform::FormatSettings* numberForms = nullptr;
    std::string title;
    TColor color = 0;
    TGraphStyle style = gsLine;
    // A line's sample between gaps holds its value up to the next sample's time, so that a lone
    // minute with a measure still shows. Plots, whose x is no time, leave such a point out.
    bool holdsLoneSamples = true;

    bool rangeSelecting = false;
    int rangeStartX = 0;
    int rangeEndX = 0;

    // 0: nothing selected.
    double selectedTime = 0.0;
    double selectedValue = 0.0;

    bool drawsBars() const noexcept { return style != gsLine; }

    // The setters the chart and the report's trend view share; they store only. The limits also
    // move the windows to them.
    void setTimeLimits(double start, double end) {
        timeLimitStart = viewStart = start;
        timeLimitEnd = viewEnd = end;
    }
    void setValueLimits(double minimum, double maximum) {
        valueLimitMin = viewMin = minimum;
        valueLimitMax = viewMax = maximum;
    }
    void setScaleInterval(double time, double value) { timeInterval = time; valueInterval = value; }
    void setNumberFormat(std::string pattern) { numberFormat = std::move(pattern); }
};

} // namespace zazudi::components
