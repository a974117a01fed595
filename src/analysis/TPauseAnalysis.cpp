/*
 * Compares the RR interval of each beat with the pause limit and records the longer ones as
 * events, using the distance between fiducials where the stored interval has reached its ceiling.
 */
#include "analysis/TPauseAnalysis.h"

#include <algorithm>

#include "beats/BeatRecordFile.h"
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
    previousFiducial_.reset();
}

void TPauseAnalysis::analyzeBeat(const beats::TBeat& beat) {
    const double fiducial = beat.getMeasure(0, beats::TBeat::Fiducial);
    double rr = beat.getValue(beats::TBeat::RR);
    // With the stored value at the ceiling and fiducials at 100 s and 140 s, rr becomes 40 s and
    // the event starts at 100 s. The first beat of a run has no predecessor and keeps its stored
    // value.
    if (rr >= beats::BeatRecordFile::longestStoredInterval && previousFiducial_) {
        rr = std::max(rr, fiducial - *previousFiducial_);
    }
    // Set before the early return, so that beats ending no pause still serve as predecessor.
    previousFiducial_ = fiducial;
    // Not greater: an interval equal to the limit, and one that is not a number.
    if (!(rr > pauseInterval)) return;
    pauseCount_.value += 1.0;
    pauseCountPerHour_.add(beat.time, 1.0);
    TEvento event;
    event.set(fiducial - rr, rr, rr);
    pauseEvents_.events.push_back(event);
}

void TPauseAnalysis::endAnalysis() {}

} // namespace zazudi::analysis
