#pragma once

#include <QColor>
#include <QImage>
#include <vector>

namespace zazudi::test {

// The rows of column x, top to bottom (excluded), whose pixel is the colour: where a drawn trace
// or bar stands in that column.
inline std::vector<int> rowsOfColour(const QImage& image, const QColor& colour, int x, int top, int bottom) {
    std::vector<int> rows;
    for (int y = top; y < bottom; ++y) {
        if (image.pixelColor(x, y) == colour) rows.push_back(y);
    }
    return rows;
}

} // namespace zazudi::test
