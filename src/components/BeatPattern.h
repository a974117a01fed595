#pragma once

#include "signal/VectorPropio.h"

namespace zazudi::signal {
class TSignal;
}
namespace zazudi::beats {
class TBeat;
}

namespace zazudi::components {

// The window of the recording around one beat on one channel as the beat grid draws it: 0.15 s
// before the fiducial point to 0.35 s after, mean removed and scaled to unit norm. Samples outside
// the recording read as 0. With pacemaker analysis on, pacemaker marks are smoothed away from the
// second to the second-last sample and element 0 then holds the mark (the curve starts at
// element 1); otherwise element 0 is an ordinary value.
signal::VectorPropio getBeatPattern(signal::TSignal& signal, const beats::TBeat& beat, int channel);

// The first sample of that window (truncated toward zero, as the window is read).
int beatPatternStart(const signal::TSignal& signal, const beats::TBeat& beat, int channel);

} // namespace zazudi::components
