#pragma once

#include <span>

// The coefficient tables of the ECG display filter chain, all for 250 samples per second. Every
// table is symmetric, so its stage delays the signal by its centre and shifts no wave against
// another.
namespace zazudi::database {

// Mains interference: 0 at 50 Hz, below 0.13 from 49 to 51 Hz, 0.43 at 48 and 52 Hz, about -3 dB
// at 47.15 and 52.85 Hz, 1 ± 0.0025 everywhere more than 5 Hz away. 109 taps.
std::span<const double> notch50HzTable();
// The same notch moved to 60 Hz. 109 taps.
std::span<const double> notch60HzTable();
// Flat to 35 Hz (1 ± 0.0013), 0.79 at 40 Hz, 0.21 at 45 Hz, below -60 dB from 50 Hz up; the taps
// sum to 1. 62 taps.
std::span<const double> lowPass35HzTable();
// Baseline wander: a unit impulse at tap 191 less the 382-point smoothing kernel of three 128-point
// moving averages, each tap rounded to 10 decimals. 0 at 0 Hz, 0.28 at 0.5 Hz, 0.76 at 1 Hz,
// 1 from 2 Hz up. 382 taps.
std::span<const double> baselineTable();

} // namespace zazudi::database
