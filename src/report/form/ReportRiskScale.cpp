/*
 * Places an SDNN value in milliseconds on the risk scale, as one of three boxes and as a pointer
 * offset, after turning the resolver's answer into a number.
 */
#include "report/form/ReportRiskScale.h"

#include <algorithm>
#include <cmath>

#include "platform/Numbers.h"

namespace zazudi::report::form {

namespace {
constexpr double kScaleTopMs = 150.0;
}

RiskBox riskBox(double sdnnMs) {
    if (sdnnMs < 50.0) return RiskBox::high;
    if (sdnnMs < 100.0) return RiskBox::medium;
    return RiskBox::low;
}

// An SDNN of 75 ms lies halfway down, so an area 101 units tall gives 50.5, returned as 50.
int riskIndicatorOffset(double sdnnMs, double areaHeight) {
    const double v = std::clamp(sdnnMs, 0.0, kScaleTopMs);
    return static_cast<int>((1.0 - v / kScaleTopMs) * areaHeight);
}

std::optional<double> readRiskNumber(const ReportValue& value) {
    if (const int* number = std::get_if<int>(&value)) return *number;
    const std::string* text = std::get_if<std::string>(&value);
    if (!text) return std::nullopt;
    const std::optional<double> number = platform::parseDouble(platform::decimalPointText(*text));
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

} // namespace zazudi::report::form
