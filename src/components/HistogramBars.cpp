/*
 * Scales counts against the largest one into bar rectangles and shades, as plain numbers with no
 * painting.
 */
#include "components/HistogramBars.h"

#include <algorithm>
#include <cstdint>

#include "components/ChartScale.h"

namespace zazudi::components {

TColor histogramBarColour(TColor colour, int n, int largest) {
    if (largest <= 0) return colour;
    TColor result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::int64_t c = (colour >> shift) & 0xFF;
        const std::int64_t half = c >> 1;
        // A byte of 200 with n 5 of 10 gives 100 + 100 * 5 / 10 = 150. The 64-bit type keeps the
        // product from overflowing with large counts.
        const std::int64_t byte = half + (c - half) * n / largest;
        result |= static_cast<TColor>(std::clamp<std::int64_t>(byte, 0, 0xFF)) << shift;
    }
    return result;
}

std::vector<HistogramBar> histogramBars(const std::vector<int>& bins, TColor colour, int width, int chartHeight) {
    std::vector<HistogramBar> bars;
    if (bins.empty() || width <= 0 || chartHeight <= 0) return bars;
    const int largest = *std::max_element(bins.begin(), bins.end());
    if (largest <= 0) return bars;
    const double columnWidth = static_cast<double>(width) / static_cast<double>(bins.size());
    // A largest count of 9 in 100 rows gives 10 rows per count, so the tallest bar is 90 high.
    const double pixelsPerCount = chartHeight / (static_cast<double>(largest) + 1.0);
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const int n = bins[i];
        // Edges are computed from the index, not a running sum, so a bar ends exactly where the
        // next begins and rounding does not add up.
        const int left = saturatePixel(static_cast<double>(i) * columnWidth);
        const int right = saturatePixel(static_cast<double>(i + 1) * columnWidth);
        const int height = saturatePixel(n * pixelsPerCount);
        if (n <= 0 || right <= left || height <= 0) continue;
        bars.push_back({left, right, height, histogramBarColour(colour, n, largest)});
    }
    return bars;
}

} // namespace zazudi::components
