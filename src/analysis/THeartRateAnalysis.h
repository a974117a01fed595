#pragma once

#include "analysis/TAvgGroupTrend.h"
#include "analysis/TCountGroupTrend.h"
#include "analysis/TEvento.h"
#include "analysis/TMaxGroupTrend.h"
#include "analysis/TMedianGroupTrend.h"
#include "analysis/TMinGroupTrend.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"

namespace zazudi::analysis {

// "HEART_RATE": the heart rate in half-minute medians and everything derived from them (average,
// minimum and maximum with their times, hourly values), the RR and average-RR series and the beat
// counts. The averages weigh every half minute with beats alike, whatever its number of beats.
class THeartRateAnalysis : public TZazudiAnalysis {
public:
    THeartRateAnalysis();

    void beginAnalysis() override;
    void analyzeBeat(const beats::TBeat& beat) override;
    void endAnalysis() override;

private:
    TMedianGroupTrend& bpmTrend_;           // "BPM_TREND": 30-s medians of the heart rates above 0
    TValue& avgBpm_;                        // "AVG_BPM"
    TEvento& minBpm_;                       // "MIN_BPM": earliest lowest half minute
    TEvento& maxBpm_;                       // "MAX_BPM": earliest highest half minute
    TAvgGroupTrend& avgBpmPerHour_;         // "AVG_BPM_PER_HOUR"
    TMinGroupTrend& minBpmPerHour_;         // "MIN_BPM_PER_HOUR"
    TMaxGroupTrend& maxBpmPerHour_;         // "MAX_BPM_PER_HOUR"
    TTrend& rrTrend_;                       // "RR_TREND": (time, RR) of every valid beat
    TMedianGroupTrend& rrAvgTrend_;         // "RR_AVG_TREND": 30-s medians of the running average RR
    TValue& totalBeatCount_;                // "TOTAL_BEAT_COUNT"
    TCountGroupTrend& beatCountPerHour_;    // "BEAT_COUNT_PER_HOUR"
};

} // namespace zazudi::analysis
