#pragma once

#include "signal/VectorPropio.h"

namespace zazudi::signal {
class TSignal;
}

namespace zazudi::beats {

// count samples of the channel from start on (positions outside the signal read as 0.0).
signal::VectorPropio signalWindow(signal::TSignal& signal, int channel, int start, int count);
// That window less its mean: the waveform that classes and the averager compare and add.
signal::VectorPropio meanRemovedWindow(signal::TSignal& signal, int channel, int start, int count);

} // namespace zazudi::beats
