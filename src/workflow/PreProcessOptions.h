#pragma once

#include <array>

namespace zazudi::workflow {

// The choices of the pre-processing dialog that change the samples, for the recorder's three
// channels.
struct PreProcessOptions {
    enum class Mains { unset, hz50, hz60 };

    std::array<bool, 3> invert{};  // "Invertir"
    std::array<bool, 3> clear{};   // "Anular": wins over "Invertir"
    bool denoise = false;          // "Filtrar señal"
    Mains mains = Mains::unset;    // unset filters as 60 Hz

    // 0.0 for a cleared channel, -1.0 for an inverted one, otherwise 1.0; channels beyond the
    // three pass unchanged.
    double gainFactor(int channel) const;
};

} // namespace zazudi::workflow
