/*
 * Converts scale texts to drawing units by dividing the natural scale by the number read, so "20"
 * mm/mV gives 10 / 20 = 0.5 and "5" gives 2.0.
 */
#include "views/EcgStripSettings.h"

#include <cmath>

#include "platform/Numbers.h"

namespace zazudi::views {
namespace {

std::optional<double> unitOf(std::string_view text, double natural) {
    const std::optional<double> value = platform::parseDouble(text);
    // Infinity is refused as well, since it would give a unit of 0.
    if (!value || !std::isfinite(*value) || !(*value > 0.0)) return std::nullopt;
    return natural / *value;
}

} // namespace

std::optional<double> heightUnitOf(std::string_view amplitudeText) {
    return unitOf(amplitudeText, 10.0);
}

std::optional<double> widthUnitOf(std::string_view speedText) {
    return unitOf(speedText, 25.0);
}

} // namespace zazudi::views
