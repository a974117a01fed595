#pragma once

#include <vector>

#include "components/ColorCodes.h"

namespace zazudi::components {

// A rectangle of chart pixels, (left, top, right, bottom) with right and bottom outside it.
struct ChartRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const noexcept { return right - left; }
    int height() const noexcept { return bottom - top; }
    bool empty() const noexcept { return left >= right || top >= bottom; }
    // Bounds included, as the charts test a pointer against their strips.
    bool containsInclusive(int x, int y) const noexcept { return x >= left && x <= right && y >= top && y <= bottom; }
    // Bounds excluded: a click on the plot area's edge selects nothing.
    bool containsStrictly(int x, int y) const noexcept { return x > left && x < right && y > top && y < bottom; }
    bool operator==(const ChartRect&) const = default;
};

// One line of a strip's shading, both ends drawn.
struct ChartShadeLine {
    int x1;
    int y1;
    int x2;
    int y2;
    TColor colour;
    bool operator==(const ChartShadeLine&) const = default;
};

// The pointer shapes of a chart: the plain arrow, a magnifier while the Ctrl key would make a drag
// on a scale strip zoom, and a hand while it would pan.
enum class ChartCursor { Default, Zoom, Pan };

// The panel layout shared by the trend, plot and 3-D plot charts. The panel writes its title in a
// 20-pixel strip at the top and holds the picture (the paint box) below it, with equal margins left
// and right and 5 pixels below. The picture has a value scale in a strip 40 pixels wide on the left,
// a time or x scale in a strip 30 pixels high along the bottom, and the plot area in the rest.
// Everything here is in pixels of the picture, whose top-left is (0, 0), except paintBox, which is
// in panel pixels. No Qt.
class ChartPanelLayout {
public:
    static constexpr int kTitleStrip = 20;
    static constexpr int kBottomMargin = 5;
    static constexpr int kSmallestSide = 50;
    static constexpr int kLeftStripWidth = 40;
    static constexpr int kBottomStripHeight = 30;
    static constexpr int kPanelWidth = 300;
    static constexpr int kPanelHeight = 200;

    // Where the picture lies in a panel of that size: the panel is taken as at least 50 x 50, the
    // picture starts 2 pixels inside the bevels and border and 20 pixels down.
    static ChartRect paintBox(int panelWidth, int panelHeight, int bevelWidth = 1, int borderWidth = 0);

    // The areas of a picture of width x height pixels.
    ChartPanelLayout(int width, int height);
    // The same with strips of other sizes (a report draws them in its own font's measure).
    ChartPanelLayout(int width, int height, int leftStripWidth, int bottomStripHeight);

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    const ChartRect& plotArea() const noexcept { return plot_; }
    const ChartRect& leftStrip() const noexcept { return leftStrip_; }
    const ChartRect& bottomStrip() const noexcept { return bottomStrip_; }

    // A press here starts a drag of the scales rather than a selection in the plot: strictly
    // outside the plot area (its edges belong to the plot).
    bool outsidePlot(int x, int y) const noexcept;
    // The pointer over either scale strip, bounds included, shows the zoom or pan shape.
    bool overStrips(int x, int y) const noexcept;
    ChartCursor cursorAt(int x, int y, bool ctrl) const noexcept;

    // The shading of both strips, painted before their scales: lines 2 pixels apart, each 0x020202
    // darker than the one before from 0xFDFDFD; vertical ones across the left strip from its left
    // edge, horizontal ones up the bottom strip from the picture's bottom edge (the first lies just
    // below the picture). None while a strip is empty (a picture too low for its scales).
    std::vector<ChartShadeLine> stripShading() const;

private:
    int width_;
    int height_;
    ChartRect plot_;
    ChartRect leftStrip_;
    ChartRect bottomStrip_;
};

// How a chart draws its scales, shared by the trend, histogram, plot and 3-D plot states: the
// label font and the strips that hold the labels. The defaults are the chart panels' own (8 points,
// the panel's fixed strips, shaded); a report measures the strips in its own font and leaves the
// ground white, so that labels fit at any zoom and on paper (ChartScalePainter::fitStrips).
struct ChartScaleLook {
    // The scale font's pixel height; 0: the charts' own 8 points.
    int fontPixelSize = 0;
    // The widths of the left (value) strip and the bottom strip; 0: the panel's.
    int leftStripWidth = 0;
    int bottomStripHeight = 0;
    bool shadedStrips = true;

    ChartPanelLayout layout(int width, int height) const {
        return ChartPanelLayout(width, height, leftStripWidth > 0 ? leftStripWidth : ChartPanelLayout::kLeftStripWidth,
                                bottomStripHeight > 0 ? bottomStripHeight : ChartPanelLayout::kBottomStripHeight);
    }
};

} // namespace zazudi::components
