#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <string>

#include "components/ChartRect.h"
#include "components/ColorCodes.h"

namespace zazudi::components {

// The layout of a chart's paint area of width x height: the plot area right of a 40-pixel value strip
// and above a 30-pixel strip for the other axis.
struct ChartLayout {
    ChartLayout(int width, int height);

    int width;
    int height;
    ChartRect plot;
    ChartRect valueStrip;
    ChartRect timeStrip;
};

inline constexpr TColor kGridColour = 0xD0D0D0;

// Both strips shaded from white, darker by 0x020202 each second line.
void shadeScaleStrips(QPainter& painter, const ChartLayout& layout);
// Sans 8 pt, black; the metrics of the scale text.
QFontMetrics setUpScaleText(QPainter& painter);
// A label with its top-left corner at the point. A label the paint area's edge would cut (the top
// mark of a scale that reaches the top, the depth labels near the back) is left out rather than
// shown in part.
void drawScaleLabel(QPainter& painter, const ChartLayout& layout, PixelPoint at, const std::string& text);

} // namespace zazudi::components
