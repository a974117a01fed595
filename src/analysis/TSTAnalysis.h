#pragma once

#include <array>

#include "analysis/TAvgGroupTrend.h"
#include "analysis/TChannelResult.h"
#include "analysis/TCountGroupTrend.h"
#include "analysis/TEvento.h"
#include "analysis/TMaxGroupTrend.h"
#include "analysis/TTrend.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"

namespace zazudi::analysis {

// "ST": the ST level of every channel in millimetres at 10 mm per millivolt (positive for
// elevation), from the beats that are not ventricular: the mean, a beat-by-beat trend and the means
// per minute and per hour. Each minute whose mean lies beyond a limit (strictly) is one ST event;
// consecutive minutes are not joined. The greatest elevation and depression are taken from the
// minute means, for the recording and per hour; depressions are held as positive millimetres.
// Every result has one slot per channel; slots beyond the signal's channels keep their reset state.
class TSTAnalysis : public TZazudiAnalysis {
public:
    // Both limits in mm, above 0 (the creator puts the default 1.0 in place of any other).
    TSTAnalysis(double depressionLimit, double elevationLimit);

    void beginAnalysis() override;
    void analyzeBeat(const beats::TBeat& beat) override;
    void endAnalysis() override;

    double getDepressionLimit() const { return depressionLimit_; }
    double getElevationLimit() const { return elevationLimit_; }

private:
    static constexpr int slots = static_cast<int>(TChannelResult<TValue>::slotCount);

    double depressionLimit_;
    double elevationLimit_;
    TChannelResult<TValue>& stLevelAvg_;                     // "STLEVEL_AVG"
    TChannelResult<TTrend>& stLevelTrend_;                   // "STLEVEL_TREND": (beat time, mm)
    TChannelResult<TAvgGroupTrend>& stLevelPerMinute_;       // "STLEVEL_PER_MINUTE"
    TChannelResult<TAvgGroupTrend>& stLevelPerHour_;         // "STLEVEL_PER_HOUR"
    TChannelResult<TValue>& eventCount_;                     // "EVENT_COUNT": event minutes
    TChannelResult<TCountGroupTrend>& eventCountPerHour_;    // "EVENT_COUNT_PER_HOUR"
    TChannelResult<TEvento>& maxElevation_;                  // "MAX_ELEVATION": its minute, duration 0
    TChannelResult<TEvento>& maxDepression_;                 // "MAX_DEPRESSION": its minute, duration 0
    TChannelResult<TMaxGroupTrend>& maxElevationPerHour_;    // "MAX_ELEVATION_PER_HOUR"
    TChannelResult<TMaxGroupTrend>& maxDepressionPerHour_;   // "MAX_DEPRESSION_PER_HOUR"

    // Per channel slot, for the current run.
    std::array<double, slots> mmPerUnit_ {};   // 10 x the channel's scale (mV per sample unit)
    std::array<double, slots> levelSum_ {};    // mm
    std::array<int, slots> levelCount_ {};
};

} // namespace zazudi::analysis
