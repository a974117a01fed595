#pragma once

// Report geometry is in report units of 96 per inch; paper sizes and margins are in millimetres.
namespace zazudi::report::engine {

constexpr double unitsPerInch = 96.0;
constexpr double unitsPerMm = unitsPerInch / 25.4;

constexpr double mmToUnits(double mm) noexcept { return mm * unitsPerMm; }

} // namespace zazudi::report::engine
