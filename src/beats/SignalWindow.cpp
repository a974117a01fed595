#include "beats/SignalWindow.h"

#include <vector>

#include "signal/TSignal.h"

namespace zazudi::beats {

signal::VectorPropio meanRemovedWindow(signal::TSignal& signal, int channel, int start, int count) {
    std::vector<double> samples(static_cast<std::size_t>(count));
    signal.getSamples(channel, start, count, samples.data());
    signal::VectorPropio window(std::move(samples));
    window.subtract(window.mean());
    return window;
}

} // namespace zazudi::beats
