#pragma once

namespace zazudi::views {

// A chart's place in its container, in pixels.
struct ChartPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ChartPlace&) const = default;
};

// The rows of the PR and QT views: a column of square charts (histograms, plots) at the left edge,
// and beside it a column of strips (trends) that reach to 20 pixels short of the container's right
// edge, so that they follow its width. The places are taken from the width the container has now,
// at every resize: a frame built while hidden has no width yet. No Qt.
class ChartRowsGeometry {
public:
    static constexpr int kRightGap = 20;

    ChartRowsGeometry(int squareSide, int stripHeight) noexcept : squareSide_(squareSide), stripHeight_(stripHeight) {}

    ChartPlace square(int row) const noexcept;
    // Never narrower than 0, however narrow the container.
    ChartPlace strip(int row, int containerWidth) const noexcept;
    // The height that holds so many squares and strips, so that the container scrolls to the last.
    int contentHeight(int squares, int strips) const noexcept;
    // The narrowest container in which a strip is still as wide as a square.
    int minimumWidth() const noexcept { return 2 * squareSide_ + kRightGap; }

private:
    int squareSide_;
    int stripHeight_;
};

} // namespace zazudi::views
