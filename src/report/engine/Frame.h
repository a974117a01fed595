#pragma once

#include <QColor>

namespace zazudi::report::engine {

// The border of an object, drawn side by side: a table cell draws only the rules it owns.
struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    QColor colour = Qt::black;
    double width = 1.0;  // report units

    bool any() const noexcept { return left || top || right || bottom; }
};

} // namespace zazudi::report::engine
