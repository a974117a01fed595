#pragma once

#include <QRectF>

namespace zazudi::report::engine {

// Where and how a graphic object draws: its bounds in the painter's coordinates and the scale of
// those coordinates to report units (a preview at 150 % has 1.5). printing is true on a printer
// or into a PDF.
struct DrawContext {
    QRectF target;
    double scaleX = 1.0;
    double scaleY = 1.0;
    bool printing = false;
};

} // namespace zazudi::report::engine
