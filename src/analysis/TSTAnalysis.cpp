/*
 * Converts the ST level of each non-ventricular beat to millimetres and collects it per channel as
 * a series, a running mean and minute and hour means. When the run ends, the minute means are
 * compared with the two limits to count events and find the largest elevation and depression. A
 * single outlying beat therefore counts only as far as it shifts the mean of its minute.
 * beginAnalysis has to come first, since it clears the results and reads the channel scales that
 * analyzeBeat multiplies by.
 */
#include "analysis/TSTAnalysis.h"

#include <algorithm>

#include "beats/TBeat.h"
#include "beats/TBeatClassification.h"
#include "signal/TChannel.h"
#include "signal/TSignal.h"

namespace zazudi::analysis {
namespace {

constexpr double kMmPerMillivolt = 10.0;

} // namespace

TSTAnalysis::TSTAnalysis(double depressionLimit, double elevationLimit)
    : depressionLimit_(depressionLimit), elevationLimit_(elevationLimit),
      stLevelAvg_(addResult<TChannelResult<TValue>>("STLEVEL_AVG")),
      stLevelTrend_(addResult<TChannelResult<TTrend>>("STLEVEL_TREND")),
      stLevelPerMinute_(addResult<TChannelResult<TAvgGroupTrend>>("STLEVEL_PER_MINUTE")),
      stLevelPerHour_(addResult<TChannelResult<TAvgGroupTrend>>("STLEVEL_PER_HOUR")),
      eventCount_(addResult<TChannelResult<TValue>>("EVENT_COUNT")),
      eventCountPerHour_(addResult<TChannelResult<TCountGroupTrend>>("EVENT_COUNT_PER_HOUR")),
      maxElevation_(addResult<TChannelResult<TEvento>>("MAX_ELEVATION")),
      maxDepression_(addResult<TChannelResult<TEvento>>("MAX_DEPRESSION")),
      maxElevationPerHour_(addResult<TChannelResult<TMaxGroupTrend>>("MAX_ELEVATION_PER_HOUR")),
      maxDepressionPerHour_(addResult<TChannelResult<TMaxGroupTrend>>("MAX_DEPRESSION_PER_HOUR")) {}

void TSTAnalysis::beginAnalysis() {
    for (std::size_t c = 0; c < slots; ++c) {
        stLevelAvg_[c].value = 0.0;
        resetPointSeries(stLevelTrend_[c]);
        sizeBins(stLevelPerMinute_[c], 60);
        sizeBins(stLevelPerHour_[c], 1);
        eventCount_[c].value = 0.0;
        sizeBins(eventCountPerHour_[c], 1);
        maxElevation_[c].reset();
        maxDepression_[c].reset();
        sizeBins(maxElevationPerHour_[c], 1);
        sizeBins(maxDepressionPerHour_[c], 1);
    }
    levelSum_.fill(0.0);
    levelCount_.fill(0);
    // The factor stays 1 for slots beyond the signal's channels, and for every slot when there is
    // no signal.
    mmPerUnit_.fill(1.0);
    const signal::TSignal* signal = classification != nullptr ? classification->getSignal() : nullptr;
    // Capped at the number of slots, so that a signal with more channels does not index past the
    // arrays.
    const int channels = signal != nullptr ? std::min(signal->getChannelCount(), slots) : 0;
    for (int c = 0; c < channels; ++c)
        mmPerUnit_[static_cast<std::size_t>(c)] = kMmPerMillivolt * signal->getChannel(c)->getScale();
}

void TSTAnalysis::analyzeBeat(const beats::TBeat& beat) {
    // Ventricular beats have no ST segment of their own; beats of no known type are measured.
    if (basicTypeOf(beat) == basicTypes::V) return;
    const double t = beat.time;
    for (int channel = 0; channel < slots; ++channel) {
        // Measures exist only for the channels of the beat's signal.
        if (!beat.hasMeasure(channel, beats::TBeat::StLevel)) continue;
        const auto c = static_cast<std::size_t>(channel);
        // With a channel scale of 0.005 the factor is 10 * 0.005 = 0.05, and a measure of -30
        // becomes -1.5 mm.
        const double level = beat.getMeasure(channel, beats::TBeat::StLevel) * mmPerUnit_[c];
        levelSum_[c] += level;
        levelCount_[c] += 1;
        stLevelAvg_[c].value = levelSum_[c] / levelCount_[c];
        stLevelTrend_[c].add(t, level);
        stLevelPerMinute_[c].add(t, level);
        stLevelPerHour_[c].add(t, level);
    }
}

// Event counts are added to what beginAnalysis zeroed, so this may run only once for each
// beginAnalysis; a second call would count every event again.
void TSTAnalysis::endAnalysis() {
    const signal::TSignal* signal = classification != nullptr ? classification->getSignal() : nullptr;
    const int channels = signal != nullptr ? std::min(signal->getChannelCount(), slots) : 0;
    for (std::size_t c = 0; c < static_cast<std::size_t>(channels); ++c) {
        TEvento& maxElevation = maxElevation_[c];
        TEvento& maxDepression = maxDepression_[c];
        maxElevation.reset();
        maxDepression.reset();
        const TAvgGroupTrend& minutes = stLevelPerMinute_[c];
        for (int j = 0; j < minutes.count(); ++j) {
            const double m = minutes.y(j);
            const double x = minutes.x(j);
            // Each minute beyond a limit is an event of its own: three such minutes in a row count
            // as three. The limits are exclusive, and depressionLimit_ is given as a positive
            // number: at 1.0, a mean of -1.2 counts and one of -1.0 does not.
            if (m > elevationLimit_ || m < -depressionLimit_) {
                eventCount_[c].value += 1.0;
                eventCountPerHour_[c].add(x, 1.0);
            }
            // Strict comparisons: of equal minutes the earliest keeps the maximum.
            if (m > 0.0) {
                maxElevationPerHour_[c].add(x, m);
                if (m > maxElevation.value) maxElevation.set(x, 0.0, m);
            } else if (m < 0.0) {
                // Depressions are stored as positive depths, -1.2 as 1.2, so that the deepest is
                // the largest value and a maximum trend can hold it. A mean of exactly 0 enters
                // neither side.
                maxDepressionPerHour_[c].add(x, -m);
                if (-m > maxDepression.value) maxDepression.set(x, 0.0, -m);
            }
        }
    }
}

} // namespace zazudi::analysis
