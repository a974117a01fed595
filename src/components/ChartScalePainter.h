#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include "components/ChartPanelLayout.h"

class QPainter;

namespace zazudi::components {

// The look of the chart panels' scales, shared by the trend, plot and 3-D plot renderers: the
// shaded strips, the scale font (sans serif 8 points, where the charts were designed with "MS Sans
// Serif" 8), the grid colour and where a mark's line and label go. The painter draws in picture
// pixels (the paint box's top-left at 0, 0).
class ChartScalePainter {
public:
    static constexpr unsigned kGridColour = 0xD0D0D0;
    // The ticks reach this far into the strips.
    static constexpr int kTickLength = 10;

    // The scale font; with a pixel size above 0 (a caller's own rule, such as the report's), that
    // pixel height instead of 8 points.
    static QFont scaleFont(int pixelSize = 0);

    // Sets up the text: the scale font (scaleFont(fontPixelSize)), black, no background.
    ChartScalePainter(QPainter& painter, const ChartPanelLayout& layout, int fontPixelSize = 0);

    // Shades both strips (ChartPanelLayout::stripShading).
    void shadeStrips();
    // The text height of "1" plus 5: the room one value label takes.
    int labelHeight() const noexcept { return labelHeight_; }
    int textWidth(const QString& text) const { return metrics_.horizontalAdvance(text); }

    // A mark of the left scale at row y: the grid line from 10 pixels into the strip across the plot
    // and the label at the strip's left edge, centred on the line (kept inside the picture).
    void valueMark(int y, const QString& label);
    // A mark of the bottom scale at column x: the grid line from the plot's top to 10 pixels into the
    // strip and the label centred under it in a box labelWidth wide at the picture's bottom. A label
    // the picture's edge would cut is left out rather than shown in part.
    void bottomMark(int x, const QString& label, int labelWidth);
    // Text with its top-left corner at (x, y).
    void text(int x, int y, const QString& text);

private:
    QPainter& painter_;
    const ChartPanelLayout& layout_;
    QFontMetrics metrics_;
    int labelHeight_;
};

} // namespace zazudi::components
