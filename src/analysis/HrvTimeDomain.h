#pragma once

#include "analysis/NnPeriod.h"
#include "analysis/TGroupTrend.h"
#include "analysis/TTrend.h"

// The time-domain heart-rate-variability measures over the NN series of the "HRV" analysis. The
// series hold seconds; every measure is in milliseconds (pNN50 in percent). Standard deviations
// divide by the number of values, not by one less, and a period with too few values gives 0.
namespace zazudi::analysis {

struct MeanAndSdnn {
    double meanMs = 0.0;
    double sdnnMs = 0.0;
};

struct RmssdAndPnn50 {
    double rmssdMs = 0.0;
    double pnn50Percent = 0.0;
};

// Mean NN and SDNN of the NN intervals in the spans; 0 for fewer than 2 intervals.
MeanAndSdnn computeMeanAndSdnn(const TTrend& nnTrend, const TimeSpans& spans);

// RMSSD and pNN50 of the successive differences in the spans; 0 for fewer than 2 differences. A
// difference counts for pNN50 when it exceeds 50 ms in size strictly, as computed in seconds.
RmssdAndPnn50 computeRmssdAndPnn50(const TTrend& nnDiffTrend, const TimeSpans& spans);

// SDANN index: the standard deviation of the five-minute means (ms) over the bins above 0.
double sdannIndex(const TGroupTrend& fiveMinuteMeans);

// SDNN index: the mean of the five-minute standard deviations (ms) over the bins above 0; a bin
// with a single interval has deviation 0 and takes no part.
double sdnnIndex(const TGroupTrend& fiveMinuteDeviations);

} // namespace zazudi::analysis
