/*
 * Computes chart positions from the row number and the fixed sizes alone, so the same input gives
 * the same place.
 */
#include "views/ChartRowsGeometry.h"

#include <algorithm>

namespace zazudi::views {

ChartPlace ChartRowsGeometry::square(int row) const noexcept { return {0, squareSide_ * row, squareSide_, squareSide_}; }

// With squares of 200 and a container of 500, a strip starts at 200 and is 280 wide.
ChartPlace ChartRowsGeometry::strip(int row, int containerWidth) const noexcept {
    return {squareSide_, stripHeight_ * row, std::max(0, containerWidth - squareSide_ - kRightGap), stripHeight_};
}

int ChartRowsGeometry::contentHeight(int squares, int strips) const noexcept {
    return std::max(squareSide_ * squares, stripHeight_ * strips);
}

} // namespace zazudi::views
