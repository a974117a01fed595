#pragma once

#include <string>

namespace zazudi::signal {
class TSignal;
}
namespace zazudi::beats {
class TBeatClassification;
class TBeatList;
}

namespace zazudi::tools {

// Detects the beats of a whole recording into the beat list as the processing does: the signal is
// brought to 250 Hz by resampling, or, at 250 Hz from a recorder of version 3 or later, cleared
// of pacemaker marks; then the wavelet detector runs block by block over every channel, observed
// by the clustering classifier, which fills the classification and labels its classes.
void detectBeats(signal::TSignal& recording, const std::string& recorderVersion, beats::TBeatList& beatList,
                 beats::TBeatClassification& classification);

} // namespace zazudi::tools
