#pragma once

#include <vector>

#include "components/ColorCodes.h"

namespace zazudi::components {

// One bar of the histogram in chart pixels: columns [left, right), rising height rows from the
// chart's bottom, filled and outlined in its colour.
struct HistogramBar {
    int left;
    int right;
    int height;
    TColor colour;
};

// The bars of the counts over a chart of width x chartHeight pixels. The tallest bar stops one
// count's height short of the top; empty bins and bars narrower than a pixel are left out. No bars
// without a count above 0 or without room.
std::vector<HistogramBar> histogramBars(const std::vector<int>& bins, TColor colour, int width, int chartHeight);

// The colour of a bar of count n when the tallest has largest: each byte c of colour goes from half
// intensity (c >> 1) for no count up to c itself for the tallest bar.
TColor histogramBarColour(TColor colour, int n, int largest);

} // namespace zazudi::components
