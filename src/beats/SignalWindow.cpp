/*
 * Copies a stretch of one channel into a vector of its own, and on request shifts it to zero mean,
 * so that waveforms compare by shape and not by baseline offset.
 */
#include "beats/SignalWindow.h"

#include <vector>

#include "signal/TSignal.h"

namespace zazudi::beats {

signal::VectorPropio signalWindow(signal::TSignal& signal, int channel, int start, int count) {
    // count must not be negative: the cast would turn it into a huge size.
    std::vector<double> samples(static_cast<std::size_t>(count));
    signal.getSamples(channel, start, count, samples.data());
    return signal::VectorPropio(std::move(samples));
}

signal::VectorPropio meanRemovedWindow(signal::TSignal& signal, int channel, int start, int count) {
    signal::VectorPropio window = signalWindow(signal, channel, start, count);
    window.subtract(window.mean());
    return window;
}

} // namespace zazudi::beats
