#pragma once

#include <array>

// The three symmetric FIR tables of the pre-processing mains filter, whole (both halves). The
// recorder writes 100 or 250 samples per second: at 100 Hz a low-pass removes what lies near the
// 50 Hz Nyquist limit; at 250 Hz a band-stop removes the mains frequency of the country.
namespace zazudi::workflow::mainsFilterCoefficients {

// 100 Hz recordings: -3 dB at 42.9 Hz, zero at 50 Hz, within 0.15 dB up to 40 Hz.
extern const std::array<double, 20> lowPass100Hz;
// 250 Hz recordings with 50 Hz mains: below -29 dB from 49 to 51 Hz.
extern const std::array<double, 55> notch50Hz;
// 250 Hz recordings with 60 Hz mains: below -29 dB from 59 to 61 Hz.
extern const std::array<double, 55> notch60Hz;

} // namespace zazudi::workflow::mainsFilterCoefficients
