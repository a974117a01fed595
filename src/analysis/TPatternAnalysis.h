#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/TCountGroupTrend.h"
#include "analysis/TEventList.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"

namespace zazudi::analysis {

// The common scheme of bigeminy and trigeminy: a table-driven automaton over the symbols of the
// valid beats (0 normal, 1 ventricular, 2 anything else, unclassified beats included). An episode
// is established after two whole cycles and the normal beat after the second ventricular one; it
// is recorded, once however long it ran, when a beat other than the expected one arrives in a
// closing state. A pattern still running after the last beat is not recorded. Marking and closing
// act on the arriving beat before the transition.
class TPatternAnalysis : public TZazudiAnalysis {
public:
    enum Symbol { normal = 0, ventricular = 1, other = 2 };

    struct Rules {
        // next state for [state][symbol]; state 0 is idle
        std::vector<std::array<int, 3>> transitions;
        int startMarkingState;
        int startDurations;  // beat durations subtracted from the beat's time at the start mark
        int endMarkingState;
        // expected symbol per state; -1 for a state that closes nothing
        std::vector<int> closingExpects;
    };

    void beginAnalysis() override;
    void analyzeBeat(const beats::TBeat& beat) override;
    void endAnalysis() override;

protected:
    // Registers "<name>_COUNT", "<name>_COUNT_PER_HOUR" and "<name>_EVENTS", in that order.
    TPatternAnalysis(const std::string& name, Rules rules);

private:
    Symbol symbolOf(const beats::TBeat& beat) const;

    TValue& episodeCount_;
    TCountGroupTrend& episodeCountPerHour_;  // in the hour of the episode's start
    TEventList& episodeEvents_;             // duration from the start mark to the end mark, value 0
    const Rules rules_;

    int patternState_ = 0;
    double episodeStart_ = 0.0;
    double episodeEnd_ = 0.0;
};

} // namespace zazudi::analysis
