#pragma once

#include <optional>

#include "analysis/TCountGroupTrend.h"
#include "analysis/TEventList.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"

namespace zazudi::analysis {

// "PAUSE": every valid beat whose RR interval is strictly longer than the pause interval ends a
// pause, whatever its class. Consecutive long intervals are separate pauses. The hourly count uses
// the beat's time, the event the channel-0 fiducial time: the pause runs from fiducial - RR to the
// fiducial. The longest pause is the largest event value; readers work it out from the list.
// The beat file cannot hold an interval beyond 32.767 s; a beat whose stored RR is at that limit
// takes its interval from the previous valid beat's fiducial time instead, so a 40-s pause is
// reported with its real length and start.
class TPauseAnalysis : public TZazudiAnalysis {
public:
    explicit TPauseAnalysis(double pauseIntervalSeconds);

    void beginAnalysis() override;
    void analyzeBeat(const beats::TBeat& beat) override;
    void endAnalysis() override;

    // s; read by the report.
    const double pauseInterval;

private:
    TValue& pauseCount_;                   // "PAUSE_COUNT": always the number of events
    TCountGroupTrend& pauseCountPerHour_;  // "PAUSE_COUNT_PER_HOUR": in the hour of the ending beat
    TEventList& pauseEvents_;              // "PAUSE_EVENTS": duration and value the RR, s
    std::optional<double> previousFiducial_;  // s, of the last valid beat seen
};

} // namespace zazudi::analysis
