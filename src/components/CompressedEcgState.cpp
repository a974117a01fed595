/*
 * Fills the default colour table and counts the channels that are both switched on and carried by
 * the signal.
 */
#include "components/CompressedEcgState.h"

#include "signal/TSignal.h"

namespace zazudi::components {

CompressedEcgState::CompressedEcgState()
    : colorCodes{{"Signal", 0x000000},      {"Background", 0xFFFFFF},   {"Grid", 0xC0C0C0},
                 {"WeakSignal", 0x808080},  {"BackSelect", 0xD0D0D0},   {"SignalSelect", 0xF0F0F0},
                 {"TimeLabel", 0x808080},   {"NameLabel", 0x808080},    {"Highlight", 0xF0F0E0},
                 {"Normal", 0x000000},      {"Ventricular", 0x800080},  {"Supra ventricular", 0x008080},
                 {"Indeterminado", 0x000000}} {}

int CompressedEcgState::visibleChannelCount() const {
    if (signal == nullptr) return 0;
    int count = 0;
    // Both limits matter: a signal may have more channels than there are flags, or fewer; two
    // channels with all four flags on count 2.
    for (int c = 0; c < signal->getChannelCount() && c < kChannels; ++c) {
        if (visibleChannels[static_cast<std::size_t>(c)]) ++count;
    }
    return count;
}

} // namespace zazudi::components
