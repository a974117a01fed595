#pragma once

#include <span>
#include <vector>

// The coefficient tables of the ECG display filter chain: the fixed tables for 250 samples per
// second, and the same filters designed for any other rate. Every table is symmetric, so its stage
// delays the signal by its centre and shifts no wave against another.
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

// The tables for a recording at rateHz; at 250 Hz the fixed ones above, bit for bit. Empty where
// the filter has nothing to remove at that rate: no low-pass when its cut lies at or beyond half the
// rate (85 Hz and below), no notch when the mains frequency folds to below 5 Hz (it would take the
// ECG's own band).
//
// The notch at another rate is a windowed design (Blackman window, 0.8 s of taps, a 2 Hz band
// about the mains frequency as folded by the rate), scaled for an exact 0 at the mains frequency:
// below 0.24 within 1 Hz of it, about -3 dB 2.9 Hz away, 1 ± 0.0005 everywhere more than 5 Hz away.
std::vector<double> notchTable(int rateHz, int mainsHz);
// A Blackman-windowed sinc cut at 42.5 Hz, 0.5 s of taps, its taps summing to 1: flat to 35 Hz
// (1 ± 0.0003), about 0.09 at 45 Hz, below 0.0003 from 48 Hz up.
std::vector<double> lowPass35HzTable(int rateHz);
// The rule of baselineTable with moving averages of round(128 x rate / 250) points, which keeps
// their length near 0.51 s and so the response in Hz.
std::vector<double> baselineTable(int rateHz);

} // namespace zazudi::database
