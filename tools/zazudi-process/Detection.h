#pragma once

#include <string>

namespace zazudi::signal {
class TSignal;
}
namespace zazudi::beats {
class TBeatList;
}

namespace zazudi::tools {

// Detects the beats of a whole recording into the beat list as the processing does: the signal is
// brought to 250 Hz by resampling, or, at 250 Hz from a recorder of version 3 or later, cleared
// of pacemaker marks; then the wavelet detector runs block by block over every channel.
void detectBeats(signal::TSignal& recording, const std::string& recorderVersion, beats::TBeatList& beatList);

} // namespace zazudi::tools
