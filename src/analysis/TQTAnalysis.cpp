/*
 * Averages the QT intervals of normal beats per channel, over the run and per minute, together
 * with their rate-corrected values and the RR intervals. All results are brought up to date beat
 * by beat from sums and counts that beginAnalysis clears.
 */
#include "analysis/TQTAnalysis.h"

#include <cmath>

#include "beats/TBeat.h"

namespace zazudi::analysis {

TQTAnalysis::TQTAnalysis()
    : qtIntervalAvg_(addResult<TChannelResult<TValue>>("QTINTERVAL_AVG")),
      qtTrend_(addResult<TChannelResult<TAvgGroupTrend>>("QT_TREND")),
      qtcTrend_(addResult<TChannelResult<TAvgGroupTrend>>("QTC_TREND")),
      rrTrend_(addResult<TAvgGroupTrend>("RR_TREND")) {}

void TQTAnalysis::beginAnalysis() {
    for (std::size_t c = 0; c < slots; ++c) {
        qtIntervalAvg_[c].value = 0.0;
        sizeBins(qtTrend_[c], 60);
        sizeBins(qtcTrend_[c], 60);
    }
    qtSum_.fill(0.0);
    qtCount_.fill(0);
    sizeBins(rrTrend_, 60);
}

void TQTAnalysis::analyzeBeat(const beats::TBeat& beat) {
    if (basicTypeOf(beat) != basicTypes::N) return;
    const double t = beat.time;
    const double rr = beat.getValue(beats::TBeat::RR);
    // Without an RR there is no correction: such a beat adds a QTc of 0.
    const double correction = rr > 0.0 ? 1.0 / std::sqrt(rr) : 0.0;
    for (std::size_t c = 0; c < slots; ++c) {
        // Measures exist only for the channels of the beat's signal.
        const int channel = static_cast<int>(c);
        if (!beat.hasMeasure(channel, beats::TBeat::QtInterval)) continue;
        const double qt = beat.getMeasure(channel, beats::TBeat::QtInterval);
        qtSum_[c] += qt;
        qtCount_[c] += 1;
        // The count is at least 1 here, so the division is defined; a channel without any QT keeps
        // the 0 from beginAnalysis.
        qtIntervalAvg_[c].value = qtSum_[c] / qtCount_[c];
        qtTrend_[c].add(t, qt);
        // A QT of 0.40 s at an RR of 0.64 s has a correction of 1 / 0.8 = 1.25 and adds 0.50 s.
        qtcTrend_[c].add(t, qt * correction);
    }
    // Outside the channel loop: a normal beat adds its RR once, however many channels gave a QT.
    rrTrend_.add(t, rr);
}

void TQTAnalysis::endAnalysis() {}

} // namespace zazudi::analysis
