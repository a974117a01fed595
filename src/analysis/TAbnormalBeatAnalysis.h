#pragma once

#include "analysis/TCountGroupTrend.h"
#include "analysis/TEventList.h"
#include "analysis/TEvento.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"

namespace zazudi::analysis {

// Ectopic beats of one basic type ("PVC": ventricular, "PSVC": supraventricular), grouped by
// consecutive valid beats into isolated beats, pairs (2), triplets (3) and runs (4 or more). A
// sequence is counted when the first valid beat of another kind closes it, in the hour and minute
// of its first beat; one still open after the last beat is not counted. Only the order of the
// valid beats matters: deleted beats neither interrupt nor close a sequence.
class TAbnormalBeatAnalysis : public TZazudiAnalysis {
public:
    // beatType: the basic type code counted (1 V, 3 S).
    explicit TAbnormalBeatAnalysis(int beatType);

    void beginAnalysis() override;
    void analyzeBeat(const beats::TBeat& beat) override;
    void endAnalysis() override;

    int getBeatType() const { return beatType_; }

private:
    void closeSequence(double closingTime);

    TValue& totalCount_;                   // "TOTAL_COUNT": matching beats
    TValue& pairCount_;                    // "PAIR_COUNT"
    TValue& tripletCount_;                 // "TRIPLET_COUNT"
    TValue& runCount_;                     // "RUN_COUNT"
    TEvento& maxRun_;                      // "MAX_RUN": the first of the longest runs
    TCountGroupTrend& totalCountPerHour_;  // "TOTAL_COUNT_PER_HOUR": each beat in its own hour
    TCountGroupTrend& pairCountPerHour_;   // "PAIR_COUNT_PER_HOUR"
    TCountGroupTrend& tripletCountPerHour_;// "TRIPLET_COUNT_PER_HOUR"
    TCountGroupTrend& runCountPerHour_;    // "RUN_COUNT_PER_HOUR"
    TCountGroupTrend& eventsPerMinute_;    // "EVENTS_PER_MINUTE": closed sequences of any length
    TEventList& pairEvents_;               // "PAIR_EVENTS"
    TEventList& tripletEvents_;            // "TRIPLET_EVENTS"
    TEventList& runEvents_;                // "RUN_EVENTS"

    int sequenceLength_ = 0;  // matching beats since the last closing beat; 0: no open sequence
    double sequenceStart_ = 0.0;
    int beatType_;
};

} // namespace zazudi::analysis
