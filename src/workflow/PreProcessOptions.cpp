/*
 * Turns the invert and clear switches into the factor given to each channel's amplify filter.
 */
#include "workflow/PreProcessOptions.h"

namespace zazudi::workflow {

double PreProcessOptions::gainFactor(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(clear.size())) return 1.0;
    const auto c = static_cast<std::size_t>(channel);
    if (clear[c]) return 0.0;
    return invert[c] ? -1.0 : 1.0;
}

} // namespace zazudi::workflow
