#include "signal/TPacemakerFinder.h"

namespace zazudi::signal {

int TPacemakerFinder::find(int start, int end) const {
    for (int channel = 0; channel < signal_->getChannelCount(); ++channel) {
        for (int index = start; index < end; ++index) {
            if (signal_->getSample(channel, index) == mark_) return index;
        }
    }
    return 0;
}

} // namespace zazudi::signal
