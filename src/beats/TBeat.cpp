/*
 * Holds one beat's numbers in fixed arrays, each entry paired with a flag that only a write
 * through the setters raises. Reads and writes pass the same index checks, so a bad index never
 * touches the arrays. Measures depend on the bound signal as well, so bind it before writing them.
 */
#include "beats/TBeat.h"

#include "signal/TSignal.h"

namespace zazudi::beats {

TBeat::TBeat() { clear(); }

TBeat::TBeat(std::int32_t id, signal::TSignal* signal) {
    clear();
    setId(id, signal);
}

void TBeat::clear() {
    id = 0;
    signal = nullptr;
    time = 0.0;
    duration = 0.0;
    values_.fill(unset);
    valueSet_.fill(false);
    for (auto& channel : measures_) channel.fill(unset);
    for (auto& channel : measureSet_) channel.fill(false);
    classId = 0;
    valid = true;
}

// Only rebinds: stored measures stay, but those of channels the new signal lacks can no longer be
// read.
void TBeat::setId(std::int32_t newId, signal::TSignal* newSignal) {
    id = newId;
    signal = newSignal;
}

bool TBeat::hasValue(int i) const { return i >= 0 && i < valueCount && valueSet_[i]; }

double TBeat::getValue(int i) const { return i >= 0 && i < valueCount ? values_[i] : 0.0; }

void TBeat::setValue(int i, double v) {
    if (i < 0 || i >= valueCount) return;
    values_[i] = v;
    valueSet_[i] = true;
}

// The null test comes first because the channel count is read through the pointer.
bool TBeat::measureInRange(int channel, int m) const {
    return signal != nullptr && channel >= 0 && channel < signal->getChannelCount() && channel < maxChannels &&
           m >= 0 && m < measureCount;
}

bool TBeat::hasMeasure(int channel, int m) const { return measureInRange(channel, m) && measureSet_[channel][m]; }

double TBeat::getMeasure(int channel, int m) const {
    return measureInRange(channel, m) ? measures_[channel][m] : 0.0;
}

void TBeat::setMeasure(int channel, int m, double v) {
    if (!measureInRange(channel, m)) return;
    measures_[channel][m] = v;
    measureSet_[channel][m] = true;
}

} // namespace zazudi::beats
