#pragma once

#include <span>
#include <string>

namespace zazudi::components {

// The value axis of a power spectrum (s^2/Hz): from 0 to the least 1, 2 or 5 times a power of ten
// that holds the greatest density, in five steps, labelled with the decimals a step needs. A
// spectrum's height follows the patient (two orders of magnitude between a sedentary old heart and
// a young athlete's), so no fixed range shows every curve whole.
struct DensityScale {
    double maximum = 0.001;
    double interval = 0.0002;
    std::string pattern = "0.0000";
};

DensityScale densityScale(std::span<const double> densities);

} // namespace zazudi::components
