#pragma once

#include <optional>
#include <vector>

#include "components/ChartMapping.h"
#include "components/ChartPanelLayout.h"
#include "components/ChartScale.h"
#include "components/TrendState.h"

namespace zazudi::components {

class TrendValues;

// One stroke of a trend's data in picture pixels.
struct TrendShape {
    enum Kind {
        Segment,  // from (x1, y1) to (x2, y2); a single pixel when both ends coincide
        Column,   // the pixels of column x1 from row y1 to row y2, both included
        Bar,      // the rectangle spanned by the corners (x1, y1) and (x2, y2), filled
    };
    Kind kind;
    int x1;
    int y1;
    int x2;
    int y2;
    bool operator==(const TrendShape&) const = default;
};

// Where a trend chart's scales, data and cursor fall in a picture of a given size, without Qt.
//
// The data are walked from the last sample before the time window through the first at or after
// its end. Samples closer together than a pixel are collapsed into one column from their lowest to
// their highest value, so the shapes are bounded by the plot's width, not by the sample count
// (every sample in the window is still read once). A sample whose time or value is not finite is
// left out: the values reach the chart unchecked from result files, and one infinite value must
// neither hang the walk nor stretch the picture.
class TrendGeometry {
public:
    // Reads the state it is given while it lives; a temporary state would be gone before the reading.
    TrendGeometry(const TrendState& state, int width, int height);
    TrendGeometry(TrendState&& state, int width, int height) = delete;

    const ChartPanelLayout& layout() const noexcept { return layout_; }
    const ChartMapping& mapping() const noexcept { return mapping_; }

    // The labelled marks of the value scale, from the first multiple of the step at or above the
    // window's minimum up to the strip's top; none without a usable window or plot.
    std::vector<ScaleMark> valueMarks(int labelHeight) const;
    // The labelled marks of the time scale, up to the strip's right edge.
    std::vector<ScaleMark> timeMarks(int labelWidth) const;
    // The curve (gsLine) or the bars (any other style); none without a source, a usable window or
    // two samples reaching into the window (one, for bars).
    std::vector<TrendShape> shapes() const;
    // The cursor's column, when the selected time lies in the window.
    std::optional<int> cursorX() const;

    // The last sample before the time start, or 0: where the walk begins. Binary search over the
    // ascending times, so dragging across a long series costs no scan from the first sample.
    static int walkStart(const TrendValues& values, double start);
    // The last sample whose time is at or before t, or 0 when t lies before the first.
    static int sampleAtOrBefore(const TrendValues& values, double t);

private:
    void addLastBar(const TrendValues& values, std::vector<TrendShape>& shapes) const;

    const TrendState& state_;
    ChartPanelLayout layout_;
    ChartMapping mapping_;
};

// Widens the state's value limits (and its value window with them) to take in every finite value
// of the series, by whole value intervals; see windowIncluding.
void includeValuesInLimits(TrendState& state, const TrendValues& values);

} // namespace zazudi::components
