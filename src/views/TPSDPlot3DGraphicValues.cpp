#include "views/TPSDPlot3DGraphicValues.h"

#include "analysis/TValueArray.h"

namespace zazudi::views {

double TPSDPlot3DGraphicValues::x(int i) const { return i * 0.5 / binCount; }

double TPSDPlot3DGraphicValues::y(int j) const { return start + j / 24.0; }

double TPSDPlot3DGraphicValues::z(int i, int j) const {
    if (!spectra || i < 0 || i >= binCount || j < 0 || j >= rowCount) return 0.0;
    // In 64 bits: 256 bins × a long recording's hours stays far from the limit, but the product is
    // formed before it is compared.
    const long long k = i + static_cast<long long>(j) * binCount;
    return k < static_cast<long long>(spectra->values.size()) ? spectra->values[static_cast<std::size_t>(k)] : 0.0;
}

} // namespace zazudi::views
