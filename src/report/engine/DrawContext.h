#pragma once

#include <QRectF>

namespace zazudi::report::engine {

// Where and how a graphic object draws: its bounds in the painter's coordinates and the scale of
// those coordinates to report units (a preview at 150 % has 1.5). printing is true on a printer
// or into a PDF.
struct DrawContext {
    // The resolution a printed sheet's dense traces are laid on: a day's full disclosure at a
    // printer's 1200 dpi would be some 760,000 segments a page, at 300 dpi a sixteenth of that,
    // still finer than a trace's ink.
    static constexpr double kPrintTraceDpi = 300.0;

    QRectF target;
    double scaleX = 1.0;
    double scaleY = 1.0;
    bool printing = false;
    // Dots per inch of the grid dense traces are drawn on, when coarser than the device; 0: the
    // device's own.
    double traceDpi = 0.0;
};

} // namespace zazudi::report::engine
