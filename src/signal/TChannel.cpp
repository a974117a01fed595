#include "signal/TChannel.h"

#include <cmath>
#include <limits>

#include "signal/TSignal.h"

namespace zazudi::signal {

TChannel::TChannel(int index, TSignal* owner) : index_(index), owner_(owner) {}

void TChannel::setName(std::string_view name) {
    // The text may be this channel's own name.
    std::string copy(name);
    name_.swap(copy);
}

void TChannel::setRange(double min, double max) {
    min_ = min;
    max_ = max;
    scale_ = (max - min) / std::ldexp(1.0, owner_->getResolution());
}

int TChannel::valueAt(int index, int skipValue) const {
    const int value = owner_->getSample(index_, index);
    if (value != skipValue) return value;
    // Only once: a mark followed by a mark still shows the second one.
    return index < std::numeric_limits<int>::max() ? owner_->getSample(index_, index + 1) : 0;
}

void TChannel::getMinMax(int start, int length, int minOut[], int maxOut[], int firstColumn, int columns,
                         int skipValue, bool wrap) const {
    minMaxColumns([this, skipValue](int index) { return valueAt(index, skipValue); }, start, length, minOut, maxOut,
                  firstColumn, columns, wrap ? owner_->getSampleCount() : -1);
}

} // namespace zazudi::signal
