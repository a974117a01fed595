#pragma once

#include <string>
#include <utility>

#include "components/ChartPanelLayout.h"
#include "components/ColorCodes.h"
#include "platform/FormatSettings.h"

namespace zazudi::components {

class Plot3DValues;

// What a 3-D plot shows: the grid of its source as rows of curves or bars, row 0 at the back, over
// the x range along the front edge, the depth (y) range from the back (yMin) to the front (yMax) and
// the height (z) range; scales at multiples of the intervals, labelled by the patterns. The front
// row is drawn toward color. Style and interaction stay the report's integers: any style but 0
// draws bars, any interaction but 0 zooms. The source is borrowed; its owner detaches it first.
struct Plot3DState : ChartScaleLook {
    enum TGraphStyle : int { gsLine = 0, gsBar = 1 };
    enum TGraphInteraction : int { giPan = 0, giZoom = 1 };

    const Plot3DValues* values = nullptr;
    double xMin = -1.0;
    double xMax = 1.0;
    double yMin = -1.0;
    double yMax = 1.0;
    double zMin = -1.0;
    double zMax = 1.0;
    double xInterval = 1.0;
    double yInterval = 1.0;
    double zInterval = 1.0;
    std::string xNumberFormat = "0.0";
    std::string yNumberFormat = "0.0";
    std::string zNumberFormat = "0.0";
    // The separators of the scale's numbers; null: the desktop's. The report's views point it at
    // their language's forms, which outlive the drawing.
    const platform::FormatSettings* numberForms = nullptr;
    TColor color = 0;
    std::string title;
    int style = gsLine;
    int interaction = giPan;
    // The depth diagonal in pixels, right and up from the front to the back; 0: the chart's own.
    int depthX = 0;
    int depthY = 0;

    // The setters the chart and the report's 3-D view share; they store only.
    void setXValueLimits(double minimum, double maximum) { xMin = minimum; xMax = maximum; }
    void setYValueLimits(double minimum, double maximum) { yMin = minimum; yMax = maximum; }
    void setZValueLimits(double minimum, double maximum) { zMin = minimum; zMax = maximum; }
    void setScaleInterval(double x, double y, double z) { xInterval = x; yInterval = y; zInterval = z; }
    void setNumberFormat(std::string xPattern, std::string yPattern, std::string zPattern) {
        xNumberFormat = std::move(xPattern);
        yNumberFormat = std::move(yPattern);
        zNumberFormat = std::move(zPattern);
    }
};

} // namespace zazudi::components
