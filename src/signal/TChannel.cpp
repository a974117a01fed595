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
    if (length <= 0 || columns <= 0 || length < columns) return;
    const int perColumn = length / columns;
    const int remainder = length % columns;
    // At most about 16 samples are examined per column.
    const int step = ((perColumn - 1) >> 4) + 1;
    int value = valueAt(start, skipValue);
    long long end = start;
    long long position = start;
    int carry = 0;
    for (int k = 0; k < columns; ++k) {
        end += perColumn;
        carry += remainder;
        if (carry >= columns) {
            carry -= columns;
            end += 1;
        }
        // Each column starts from the last value read, so that adjacent columns join.
        int min = value;
        int max = value;
        while (position < end) {
            value = valueAt(static_cast<int>(position), skipValue);
            if (value > max) {
                max = value;
            } else if (value < min) {
                min = value;
            }
            position += step;
        }
        if (wrap && end >= owner_->getSampleCount()) end -= length;
        minOut[firstColumn + k] = min;
        maxOut[firstColumn + k] = max;
        position = end - 1;
    }
}

} // namespace zazudi::signal
