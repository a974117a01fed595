/*
 * Converts pattern values and element numbers to pixel positions within a cell, and supplies the
 * colour, text and fit test of RR labels.
 */
#include "components/BeatGridPicture.h"

#include <cmath>

#include "beats/StoredNumbers.h"
#include "platform/FormatFloat.h"

namespace zazudi::components {

int bandY(int cellTop, int channel, int band, double value) {
    const int bandTop = cellTop + 5 + channel * band;
    return beats::truncateSaturated<int>(bandTop + (1.0 - 2.0 * value) * (band / 2));
}

int bandX(int cellLeft, int s, int plotWidth, int n) {
    if (n <= 0) return cellLeft + 5;
    // The product is formed in 64 bits so that it cannot overflow before the division.
    return cellLeft + 5 + static_cast<int>(static_cast<long long>(s) * plotWidth / n);
}

TColor rrLabelColour(double rr, double averageRr) {
    double d = rr - averageRr;
    // The negated test also turns a NaN difference into 0. A beat 0.25 s early gives h = 63, hence
    // RGB(126, 64, 0).
    if (!(d <= 0.0)) d = 0.0;
    if (d < -0.5) d = -0.5;
    const int h = static_cast<int>(-2.0 * d * 127.0);
    return (2 * h) | ((127 - h) << 8);
}

bool rrLabelsFit(int widestText, int cellSize) { return widestText + 2 * kRrLabelMargin <= cellSize; }

std::string rrLabelText(double rr) {
    if (!(rr >= 0.0)) return "RR=---";
    // In the user's number form, as the strip beside the grid writes its RR values.
    return "RR=" + platform::formatFloat("0.00", rr);
}

} // namespace zazudi::components
