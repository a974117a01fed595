#include "analysis/TPauseAnalysis.h"

#include "beats/TBeat.h"

namespace zazudi::analysis {

TPauseAnalysis::TPauseAnalysis(double pauseIntervalSeconds)
    : pauseInterval(pauseIntervalSeconds), pauseCount_(addResult<TValue>("PAUSE_COUNT")),
      pauseCountPerHour_(addResult<TCountGroupTrend>("PAUSE_COUNT_PER_HOUR")),
      pauseEvents_(addResult<TEventList>("PAUSE_EVENTS")) {}

void TPauseAnalysis::beginAnalysis() {
    pauseCount_.value = 0.0;
    sizeBins(pauseCountPerHour_, 1);
    pauseEvents_.events.clear();
}

void TPauseAnalysis::analyzeBeat(const beats::TBeat& beat) {
    const double rr = beat.getValue(beats::TBeat::RR);
    // Not greater: an interval equal to the limit, and one that is not a number.
    if (!(rr > pauseInterval)) return;
    pauseCount_.value += 1.0;
    pauseCountPerHour_.add(beat.time, 1.0);
    const double fiducial = beat.getMeasure(0, beats::TBeat::Fiducial);
    TEvento event;
    event.set(fiducial - rr, rr, rr);
    pauseEvents_.events.push_back(event);
}

void TPauseAnalysis::endAnalysis() {}

} // namespace zazudi::analysis
