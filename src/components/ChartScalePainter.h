#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <string_view>
#include <utility>
#include <vector>

#include "components/ChartPanelLayout.h"

class QPainter;
class QPaintDevice;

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

    // The room a label of that text size takes along a scale. The charts' own font keeps its fixed
    // pixel margin; a font of a caller's own (a report's, up to 1200 dpi) gets one and a half times
    // the text, so the gap between labels grows with them instead of vanishing on paper.
    static int labelRoom(int textSize, int margin, int fontPixelSize) noexcept {
        return fontPixelSize > 0 ? textSize * 3 / 2 : textSize + margin;
    }
    // Strips measured in the look's font on that device, for a report: the left strip one and a half
    // times "000.0" wide, or wider for a wider label pattern (its inset, the pattern and a digit); the
    // bottom strip one and a half text heights; no shading (printed at 1200 dpi the shading's lines,
    // a device pixel apart, turn into a dense grey hatch).
    static void fitStrips(ChartScaleLook& look, const QPaintDevice* device, std::string_view widestPattern = {});

    // Sets up the text: the scale font (scaleFont(fontPixelSize)), black, no background.
    ChartScalePainter(QPainter& painter, const ChartPanelLayout& layout, int fontPixelSize = 0);

    // Shades both strips (ChartPanelLayout::stripShading).
    void shadeStrips();
    // The room one value label takes: labelRoom of the text height, 5 pixels of margin.
    int labelHeight() const noexcept { return labelHeight_; }
    int textWidth(const QString& text) const { return metrics_.horizontalAdvance(text); }
    // The room a bottom label of that text takes: labelRoom of its width, 10 pixels of margin.
    int labelWidth(const QString& text) const { return labelRoom(textWidth(text), 10, fontPixelSize_); }

    // A mark of the left scale at row y: the grid line from 10 pixels into the strip across the plot
    // and the label at the strip's left edge (inset in a caller's font), centred on the line. A label
    // the picture's edge would cut is left out, its line kept, as is one that would come closer to
    // a label this painter drew before than the margin of labelHeight: the top mark's label, pushed
    // down inside the picture, stood on the one below it ("0.5" on "0.4", "2000" on "1500").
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
    int fontPixelSize_;
    int labelHeight_;
    // How far a value label's top lies above its mark, and a bottom label's top above the picture's
    // bottom: in a caller's font the text is centred on its mark and stands on the bottom edge.
    int valueLabelRise_;
    int bottomLabelRise_;
    // A caller's font keeps value labels a quarter of "000.0" off the strip's left edge (the frame).
    int valueLabelInset_;
    // The rows [top, bottom) of the value labels drawn so far.
    std::vector<std::pair<int, int>> valueLabelRows_;
};

} // namespace zazudi::components
