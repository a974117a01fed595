/*
 * Turns each beat into a symbol and drives the state table of rules_ with it, noting the start and
 * end of a pattern on the way and recording the episode when the pattern breaks.
 */
#include "analysis/TPatternAnalysis.h"

#include "beats/TBeat.h"

namespace zazudi::analysis {

TPatternAnalysis::TPatternAnalysis(const std::string& name, Rules rules)
    : episodeCount_(addResult<TValue>(name + "_COUNT")),
      episodeCountPerHour_(addResult<TCountGroupTrend>(name + "_COUNT_PER_HOUR")),
      episodeEvents_(addResult<TEventList>(name + "_EVENTS")), rules_(std::move(rules)) {}

void TPatternAnalysis::beginAnalysis() {
    episodeEvents_.events.clear();
    episodeCount_.value = 0.0;
    sizeBins(episodeCountPerHour_, 1);
    // Back to idle, so that a pattern still open at the end of one run is not closed by the first
    // beat of the next.
    patternState_ = 0;
}

void TPatternAnalysis::analyzeBeat(const beats::TBeat& beat) {
    const Symbol symbol = symbolOf(beat);
    const int state = patternState_;
    // With startDurations 2, a beat at 10.0 s lasting 0.8 s puts the start at 8.4 s.
    if (state == rules_.startMarkingState)
        episodeStart_ = beat.time - rules_.startDurations * beat.duration;
    else if (state == rules_.endMarkingState)
        episodeEnd_ = beat.time;

    const int expected = rules_.closingExpects[static_cast<std::size_t>(state)];
    if (expected >= 0 && symbol != expected) {
        TEvento event;
        event.set(episodeStart_, episodeEnd_ - episodeStart_, 0.0);
        episodeEvents_.events.push_back(event);
        episodeCount_.value += 1.0;
        episodeCountPerHour_.add(episodeStart_, 1.0);
    }
    // The symbol is the column index, so the enum values must match the column order of the
    // tables. The beat that broke a pattern takes its transition like any other.
    patternState_ = rules_.transitions[static_cast<std::size_t>(state)][symbol];
}

void TPatternAnalysis::endAnalysis() {}

TPatternAnalysis::Symbol TPatternAnalysis::symbolOf(const beats::TBeat& beat) const {
    switch (basicTypeOf(beat)) {
    case basicTypes::N:
        return normal;
    case basicTypes::V:
        return ventricular;
    default:
        return other;
    }
}

} // namespace zazudi::analysis
