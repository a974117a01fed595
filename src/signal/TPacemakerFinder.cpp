#include "signal/TPacemakerFinder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zazudi::signal {

int TPacemakerFinder::find(int start, int end) const {
    // Read in chunks rather than a call per sample: a page of full disclosure scans every sample
    // of every line. getSample truncates toward zero, as the cast does.
    constexpr int kChunk = 4096;
    std::vector<double> chunk(static_cast<std::size_t>(std::clamp(end - start, 0, kChunk)));
    for (int channel = 0; channel < signal_->getChannelCount(); ++channel) {
        for (std::int64_t from = start; from < end; from += kChunk) {
            const auto count = static_cast<int>(std::min<std::int64_t>(kChunk, end - from));
            signal_->getSamples(channel, static_cast<int>(from), count, chunk.data());
            for (int k = 0; k < count; ++k) {
                if (static_cast<int>(chunk[static_cast<std::size_t>(k)]) == mark_) return static_cast<int>(from) + k;
            }
        }
    }
    return 0;
}

} // namespace zazudi::signal
