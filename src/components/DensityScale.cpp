/*
 * Picks the top, step and label pattern of a density axis from the greatest finite density; when
 * none is above 0 the struct's defaults are returned.
 */
#include "components/DensityScale.h"

#include <algorithm>
#include <cmath>

namespace zazudi::components {
namespace {

constexpr int kSteps = 5;
constexpr int kMostDecimals = 12;

} // namespace

DensityScale densityScale(std::span<const double> densities) {
    double greatest = 0.0;
    for (const double d : densities)
        if (std::isfinite(d)) greatest = std::max(greatest, d);
    DensityScale scale;
    if (!(greatest > 0.0)) return scale;

    double decade = std::pow(10.0, std::floor(std::log10(greatest)));
    double maximum = decade;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        maximum = factor * decade;
        // The tolerance stops rounding from pushing a density that equals a candidate up to the
        // next one. For 0.03 the decade is 0.01, so 0.05 is taken, with interval 0.01 and pattern
        // 0.00.
        if (maximum >= greatest * (1.0 - 1e-12)) break;
    }
    scale.maximum = maximum;
    scale.interval = maximum / kSteps;
    // The fewest decimals that write every step whole (0.04 needs two, 0.2 one).
    int decimals = 0;
    for (double step = scale.interval; decimals < kMostDecimals && std::fabs(step - std::round(step)) > 1e-6; ++decimals)
        step *= 10.0;
    scale.pattern = decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
    return scale;
}

} // namespace zazudi::components
