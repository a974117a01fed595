/*
 * Counts unbroken sequences of beats of one type, sorted by length into pairs, triplets and runs.
 * analyzeBeat lengthens the open sequence while the type matches; a beat of another type makes
 * closeSequence record it. beginAnalysis must come before the first beat, as it clears the results
 * and the open sequence, and beats must arrive in time order, because a sequence's duration is a
 * difference of beat times.
 */
#include "analysis/TAbnormalBeatAnalysis.h"

#include "beats/TBeat.h"

namespace zazudi::analysis {

TAbnormalBeatAnalysis::TAbnormalBeatAnalysis(int beatType)
    : totalCount_(addResult<TValue>("TOTAL_COUNT")), pairCount_(addResult<TValue>("PAIR_COUNT")),
      tripletCount_(addResult<TValue>("TRIPLET_COUNT")), runCount_(addResult<TValue>("RUN_COUNT")),
      maxRun_(addResult<TEvento>("MAX_RUN")), totalCountPerHour_(addResult<TCountGroupTrend>("TOTAL_COUNT_PER_HOUR")),
      pairCountPerHour_(addResult<TCountGroupTrend>("PAIR_COUNT_PER_HOUR")),
      tripletCountPerHour_(addResult<TCountGroupTrend>("TRIPLET_COUNT_PER_HOUR")),
      runCountPerHour_(addResult<TCountGroupTrend>("RUN_COUNT_PER_HOUR")),
      eventsPerMinute_(addResult<TCountGroupTrend>("EVENTS_PER_MINUTE")),
      pairEvents_(addResult<TEventList>("PAIR_EVENTS")), tripletEvents_(addResult<TEventList>("TRIPLET_EVENTS")),
      runEvents_(addResult<TEventList>("RUN_EVENTS")), beatType_(beatType) {}

void TAbnormalBeatAnalysis::beginAnalysis() {
    totalCount_.value = 0.0;
    pairCount_.value = 0.0;
    tripletCount_.value = 0.0;
    runCount_.value = 0.0;
    maxRun_.reset();
    sizeBins(totalCountPerHour_, 1);
    sizeBins(pairCountPerHour_, 1);
    sizeBins(tripletCountPerHour_, 1);
    sizeBins(runCountPerHour_, 1);
    sizeBins(eventsPerMinute_, 60);
    pairEvents_.events.clear();
    tripletEvents_.events.clear();
    runEvents_.events.clear();
    sequenceLength_ = 0;
}

void TAbnormalBeatAnalysis::analyzeBeat(const beats::TBeat& beat) {
    if (basicTypeOf(beat) != beatType_) {
        closeSequence(beat.time);
        return;
    }
    if (++sequenceLength_ == 1) sequenceStart_ = beat.time;
    totalCount_.value += 1.0;
    totalCountPerHour_.add(beat.time, 1.0);
}

void TAbnormalBeatAnalysis::endAnalysis() {}

void TAbnormalBeatAnalysis::closeSequence(double closingTime) {
    const int length = sequenceLength_;
    // Two beats of other types in a row leave nothing to close the second time.
    if (length == 0) return;
    const double start = sequenceStart_;
    TEvento event;
    // The duration runs to the beat that ends the sequence, not to its own last beat: beats at
    // 10.0 and 10.6 s closed at 11.4 s give 1.4 s.
    event.set(start, closingTime - start, length);
    if (length == 2) {
        pairCount_.value += 1.0;
        pairCountPerHour_.add(start, 1.0);
        pairEvents_.events.push_back(event);
    } else if (length == 3) {
        tripletCount_.value += 1.0;
        tripletCountPerHour_.add(start, 1.0);
        tripletEvents_.events.push_back(event);
    } else if (length >= 4) {
        runCount_.value += 1.0;
        runCountPerHour_.add(start, 1.0);
        if (length > maxRun_.value) maxRun_ = event;
        runEvents_.events.push_back(event);
    }
    // Outside the branches: a lone beat counts as one event here, and so does a run of whatever
    // length, at the time of its first beat.
    eventsPerMinute_.add(start, 1.0);
    sequenceLength_ = 0;
}

} // namespace zazudi::analysis
