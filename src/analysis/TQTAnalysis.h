#pragma once

#include <array>

#include "analysis/TAvgGroupTrend.h"
#include "analysis/TChannelResult.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"

namespace zazudi::analysis {

// "QT": the QT intervals (s) of the beats of normal morphology on each channel: the mean of the
// run, and per minute the mean QT, the mean rate-corrected QT (Bazett, QT / sqrt(RR) with the
// beat's own RR) and the mean RR of the same beats. Minute i of "RR_TREND" pairs with minute i of
// the QT trends of every channel. Beats of every other type, and beats of no known type, are
// left out entirely.
class TQTAnalysis : public TZazudiAnalysis {
public:
    TQTAnalysis();

    void beginAnalysis() override;
    void analyzeBeat(const beats::TBeat& beat) override;
    void endAnalysis() override;

private:
    static constexpr std::size_t slots = TChannelResult<TValue>::slotCount;

    TChannelResult<TValue>& qtIntervalAvg_;        // "QTINTERVAL_AVG": every QT of the run alike
    TChannelResult<TAvgGroupTrend>& qtTrend_;      // "QT_TREND"
    TChannelResult<TAvgGroupTrend>& qtcTrend_;     // "QTC_TREND"
    TAvgGroupTrend& rrTrend_;                      // "RR_TREND": one for all channels

    // Per channel slot, for the current run.
    std::array<double, slots> qtSum_ {};  // s
    std::array<int, slots> qtCount_ {};
};

} // namespace zazudi::analysis
