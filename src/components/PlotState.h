#pragma once

#include <string>
#include <utility>

#include "components/ChartPanelLayout.h"
#include "components/ColorCodes.h"
#include "platform/FormatSettings.h"

namespace zazudi::components {

class PlotValues;

// What a plot chart shows: the points of its source over the x and y ranges, in one of three
// styles and one colour, with scales at multiples of the intervals labelled by the patterns. There
// are no separate limits: the drags change the ranges themselves. Style and interaction stay the
// integers the report's graphic views store; any style but 0 and 1 draws bars, any interaction but
// 0 zooms. The source is borrowed; its owner detaches it (sets null) before freeing it.
struct PlotState : ChartScaleLook {
    enum TGraphStyle : int { gsPoint = 0, gsLine = 1, gsBar = 2 };
    enum TGraphInteraction : int { giPan = 0, giZoom = 1 };

    const PlotValues* values = nullptr;
    double xMin = -1.0;
    double xMax = 1.0;
    double yMin = -1.0;
    double yMax = 1.0;
    double xInterval = 1.0;
    double yInterval = 1.0;
    std::string xNumberFormat = "0.0";
    std::string yNumberFormat = "0.0";
    // The separators of the scale's numbers; null: the desktop's. The report's views point it at
    // their language's forms, which outlive the drawing.
    const platform::FormatSettings* numberForms = nullptr;
    TColor color = 0;
    std::string title;
    int style = gsPoint;
    int interaction = giPan;

    // The setters the chart and the report's plot view share; they store only.
    void setXValueLimits(double minimum, double maximum) { xMin = minimum; xMax = maximum; }
    void setYValueLimits(double minimum, double maximum) { yMin = minimum; yMax = maximum; }
    void setScaleInterval(double x, double y) { xInterval = x; yInterval = y; }
    void setNumberFormat(std::string xPattern, std::string yPattern) {
        xNumberFormat = std::move(xPattern);
        yNumberFormat = std::move(yPattern);
    }
};

} // namespace zazudi::components
