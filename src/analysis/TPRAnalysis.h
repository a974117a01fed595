#pragma once

#include "analysis/TAvgGroupTrend.h"
#include "analysis/TChannelResult.h"
#include "analysis/TTrend.h"
#include "analysis/TZazudiAnalysis.h"

namespace zazudi::analysis {

// "PR": the PR intervals (s) that beat measurement found on each channel, beat by beat and as
// per-minute means, from every valid beat whatever its type: only the presence of the measure
// decides. Nothing is filtered or limited. Slots beyond the signal's channels stay empty.
class TPRAnalysis : public TZazudiAnalysis {
public:
    TPRAnalysis();

    void beginAnalysis() override;
    void analyzeBeat(const beats::TBeat& beat) override;
    void endAnalysis() override;

private:
    TChannelResult<TTrend>& prTrend_;                   // "PR_TREND": (beat time, PR s)
    TChannelResult<TAvgGroupTrend>& prTrendPerMinute_;  // "PR_TREND_PER_MINUTE"
};

} // namespace zazudi::analysis
