/*
 * Copies each measured PR interval, channel by channel, into a beat-by-beat series and a
 * per-minute mean as the beats arrive.
 */
#include "analysis/TPRAnalysis.h"

#include "beats/TBeat.h"

namespace zazudi::analysis {

TPRAnalysis::TPRAnalysis()
    : prTrend_(addResult<TChannelResult<TTrend>>("PR_TREND")),
      prTrendPerMinute_(addResult<TChannelResult<TAvgGroupTrend>>("PR_TREND_PER_MINUTE")) {}

void TPRAnalysis::beginAnalysis() {
    for (std::size_t c = 0; c < TChannelResult<TTrend>::slotCount; ++c) {
        resetPointSeries(prTrend_[c]);
        sizeBins(prTrendPerMinute_[c], 60);
    }
}

void TPRAnalysis::analyzeBeat(const beats::TBeat& beat) {
    for (std::size_t c = 0; c < TChannelResult<TTrend>::slotCount; ++c) {
        // Measures exist only for the channels of the beat's signal.
        const int channel = static_cast<int>(c);
        // A beat without the measure adds nothing, so it does not pull the mean down: 0.16 s and
        // 0.18 s from two of three beats give 0.17 s.
        if (!beat.hasMeasure(channel, beats::TBeat::PrInterval)) continue;
        const double pr = beat.getMeasure(channel, beats::TBeat::PrInterval);
        prTrend_[c].add(beat.time, pr);
        prTrendPerMinute_[c].add(beat.time, pr);
    }
}

void TPRAnalysis::endAnalysis() {}

} // namespace zazudi::analysis
