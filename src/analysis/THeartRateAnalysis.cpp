/*
 * Gathers the beats of a run into half-minute medians of the heart rate, and reduces those medians
 * to the average, the extremes and the hourly values when the run ends. RR series and beat counts
 * are filled directly as the beats arrive. The reduction has to wait for endAnalysis, because a
 * median can still change while beats are being added to its bin.
 */
#include "analysis/THeartRateAnalysis.h"

#include "beats/TBeat.h"

namespace zazudi::analysis {

THeartRateAnalysis::THeartRateAnalysis()
    : bpmTrend_(addResult<TMedianGroupTrend>("BPM_TREND")), avgBpm_(addResult<TValue>("AVG_BPM")),
      minBpm_(addResult<TEvento>("MIN_BPM")), maxBpm_(addResult<TEvento>("MAX_BPM")),
      avgBpmPerHour_(addResult<TAvgGroupTrend>("AVG_BPM_PER_HOUR")),
      minBpmPerHour_(addResult<TMinGroupTrend>("MIN_BPM_PER_HOUR")),
      maxBpmPerHour_(addResult<TMaxGroupTrend>("MAX_BPM_PER_HOUR")), rrTrend_(addResult<TTrend>("RR_TREND")),
      rrAvgTrend_(addResult<TMedianGroupTrend>("RR_AVG_TREND")),
      totalBeatCount_(addResult<TValue>("TOTAL_BEAT_COUNT")),
      beatCountPerHour_(addResult<TCountGroupTrend>("BEAT_COUNT_PER_HOUR")) {}

void THeartRateAnalysis::beginAnalysis() {
    // The second argument is the number of bins per hour: 120 gives bins of 3600 / 120 = 30 s, 1
    // gives whole hours.
    sizeBins(bpmTrend_, 120);
    sizeBins(rrAvgTrend_, 120);
    avgBpm_.value = 0.0;
    minBpm_.reset();
    maxBpm_.reset();
    sizeBins(avgBpmPerHour_, 1);
    sizeBins(maxBpmPerHour_, 1);
    sizeBins(minBpmPerHour_, 1);
    resetPointSeries(rrTrend_);
    totalBeatCount_.value = 0.0;
    sizeBins(beatCountPerHour_, 1);
}

void THeartRateAnalysis::analyzeBeat(const beats::TBeat& beat) {
    const double t = beat.time;
    totalBeatCount_.value += 1.0;
    beatCountPerHour_.add(t, 1.0);
    rrTrend_.add(t, beat.getValue(beats::TBeat::RR));
    rrAvgTrend_.add(t, beat.getValue(beats::TBeat::AverageRR));
    // A rate of 0 or below was never computed (too few beats before it) and has no place in a median.
    const double bpm = beat.getValue(beats::TBeat::HeartRate);
    if (bpm > 0.0) bpmTrend_.add(t, bpm);
}

void THeartRateAnalysis::endAnalysis() {
    double max = 0.0;
    double maxTime = 0.0;
    double min = 0.0;
    double minTime = 0.0;
    double sum = 0.0;
    int n = 0;
    for (int i = 0; i < bpmTrend_.count(); ++i) {
        const double v = bpmTrend_.y(i);
        if (v == 0.0) continue;  // a half minute without beats
        const double s = bpmTrend_.x(i);
        ++n;
        sum += v;
        // Strict comparisons: of equal half minutes the earliest keeps the extreme.
        if (max == 0.0 || v > max) {
            max = v;
            maxTime = s;
        }
        // A 0 here means that no minimum has been taken yet; rates of 0 or below never enter the
        // bins, so no real median is 0. Medians 72, 65, 65 leave 65 with the time of the second.
        if (min == 0.0 || v < min) {
            min = v;
            minTime = s;
        }
        // The hourly series receive medians, not beats: an hour's maximum is its highest half
        // minute, not its fastest single beat.
        avgBpmPerHour_.add(s, v);
        maxBpmPerHour_.add(s, v);
        minBpmPerHour_.add(s, v);
    }
    // With no usable half minute, the average and both extremes are published as 0, the extremes
    // at time 0.
    avgBpm_.value = n > 0 ? sum / n : 0.0;
    maxBpm_.set(maxTime, 0.0, max);
    minBpm_.set(minTime, 0.0, min);
}

} // namespace zazudi::analysis
