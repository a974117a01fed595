#pragma once

#include <QColor>

#include "components/ColorCodes.h"

namespace zazudi::components {

// The TColor 0x00BBGGRR as a Qt colour: red in the low byte, blue in the third. The top byte is
// ignored.
QColor toQColor(TColor colour);

} // namespace zazudi::components
