/*
 * Splits a chart panel into rectangles and answers pointer and shading questions from them. The
 * constructors fix the plot area and the two strips once, and the hit tests and the shading only
 * read them. The strips meet the plot area's left and bottom edges and leave the corner below the
 * left strip to neither.
 */
#include "components/ChartPanelLayout.h"

#include <algorithm>

namespace zazudi::components {

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kShadeStep = 0x020202;
constexpr int kShadeSpacing = 2;

} // namespace

// A 300 x 200 panel with the default bevel has a frame of 2, so the picture is (4, 20, 296, 195),
// 292 pixels wide and 175 high.
ChartRect ChartPanelLayout::paintBox(int panelWidth, int panelHeight, int bevelWidth, int borderWidth) {
    const int width = std::max(panelWidth, kSmallestSide);
    const int height = std::max(panelHeight, kSmallestSide);
    const int frame = 2 * bevelWidth + borderWidth;
    const int left = frame + 2;
    return {left, kTitleStrip, left + width - (2 * frame + 4), kTitleStrip + height - (kTitleStrip + kBottomMargin)};
}

ChartPanelLayout::ChartPanelLayout(int width, int height) : ChartPanelLayout(width, height, kLeftStripWidth, kBottomStripHeight) {}

ChartPanelLayout::ChartPanelLayout(int width, int height, int leftStripWidth, int bottomStripHeight)
    : width_(width),
      height_(height),
      plot_{leftStripWidth, 0, width, height - bottomStripHeight},
      leftStrip_{0, 0, leftStripWidth, height - bottomStripHeight},
      bottomStrip_{leftStripWidth, height - bottomStripHeight, width, height} {}

bool ChartPanelLayout::outsidePlot(int x, int y) const noexcept {
    return x < plot_.left || x > plot_.right || y < plot_.top || y > plot_.bottom;
}

bool ChartPanelLayout::overStrips(int x, int y) const noexcept {
    return bottomStrip_.containsInclusive(x, y) || leftStrip_.containsInclusive(x, y);
}

// In the bottom left corner, which lies in no strip, the arrow stays, although outsidePlot is true
// there.
ChartCursor ChartPanelLayout::cursorAt(int x, int y, bool ctrl) const noexcept {
    if (!overStrips(x, y)) return ChartCursor::Default;
    return ctrl ? ChartCursor::Zoom : ChartCursor::Pan;
}

std::vector<ChartShadeLine> ChartPanelLayout::stripShading() const {
    std::vector<ChartShadeLine> lines;
    if (leftStrip_.empty() || bottomStrip_.empty()) return lines;
    TColor colour = kWhite;
    for (int x = leftStrip_.left; x < leftStrip_.right; x += kShadeSpacing) {
        // The colour darkens before its line is stored, so white itself is not drawn; a strip 40
        // wide gets 20 lines and ends at 0xD7D7D7.
        colour -= kShadeStep;
        lines.push_back({x, leftStrip_.top, x, leftStrip_.bottom - 1, colour});
    }
    colour = kWhite;
    for (int y = bottomStrip_.bottom; y > bottomStrip_.top; y -= kShadeSpacing) {
        colour -= kShadeStep;
        lines.push_back({bottomStrip_.left, y, bottomStrip_.right - 1, y, colour});
    }
    return lines;
}

} // namespace zazudi::components
