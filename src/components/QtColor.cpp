/*
 * Unpacks the channels by shift and mask: 0x0000FF becomes pure red.
 */
#include "components/QtColor.h"

namespace zazudi::components {

QColor toQColor(TColor colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace zazudi::components
