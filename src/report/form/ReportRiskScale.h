#pragma once

#include <optional>

#include "report/variables/ReportVariableResolver.h"

// The SDNN risk scale of the HRV table's footer: three boxes (high below 50 ms, medium below
// 100 ms, low from 100 ms) and a pointer beside a scale from 150 ms at its top to 0 at its bottom.
namespace zazudi::report::form {

enum class RiskBox { high, medium, low };

RiskBox riskBox(double sdnnMs);

// How far the pointer moves down from the top of an area that tall (report units): the scale
// runs from 150 ms at the top to 0 at the bottom; values beyond either end stay at it. Whole units,
// the fraction dropped.
int riskIndicatorOffset(double sdnnMs, double areaHeight);

// The resolver's answer for the SDNN variable as a number (a comma or a point as the decimal
// separator); nothing when it is no number.
std::optional<double> readRiskNumber(const ReportValue& value);

} // namespace zazudi::report::form
