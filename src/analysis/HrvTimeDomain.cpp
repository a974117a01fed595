/*
 * Reduces the NN series, its differences and the five-minute series to single figures. The two
 * functions over spans let selectPeriod pick the point indices and gather their sums in one pass;
 * the two index functions gather theirs through positiveBins. Results start at 0 and stay so when
 * there is too little to divide by.
 */
#include "analysis/HrvTimeDomain.h"

#include <cmath>

#include "analysis/NnPeriod.h"

namespace zazudi::analysis {
namespace {

constexpr double kMsPerSecond = 1000.0;
constexpr double kPnn50LimitS = 0.05;

double rootOfPositive(double variance) { return variance > 0.0 ? std::sqrt(variance) : 0.0; }

// The bins above 0 of a five-minute series, in bin order; an empty bin holds 0.
struct PositiveBins {
    int count = 0;
    double sum = 0.0;
    double squares = 0.0;
};

PositiveBins positiveBins(const TGroupTrend& trend) {
    PositiveBins bins;
    for (int i = 0; i < trend.count(); ++i) {
        const double v = trend.y(i);
        // Negated so that a NaN bin is skipped along with the empty ones.
        if (!(v > 0.0)) continue;
        ++bins.count;
        bins.sum += v;
        bins.squares += v * v;
    }
    return bins;
}

} // namespace

MeanAndSdnn computeMeanAndSdnn(const TTrend& nnTrend, const TimeSpans& spans) {
    MeanAndSdnn result;
    const NnPeriod period = selectPeriod(nnTrend, spans);
    if (!period.hasValues()) return result;
    double sum = 0.0;
    double sumSquares = 0.0;
    period.forEachIndex([&](int i) {
        const double x = nnTrend.yValues[static_cast<std::size_t>(i)];
        sum += x;
        sumSquares += x * x;
    });
    const double n = period.count;
    const double mean = sum / n;
    result.meanMs = mean * kMsPerSecond;
    // The sum of squares less sum times mean, over n, is the variance: 0.8 s and 1.0 s give (1.64
    // - 1.62) / 2 = 0.01, hence 100 ms. For equal intervals rounding may leave it just below 0,
    // which rootOfPositive turns into 0.
    result.sdnnMs = rootOfPositive((sumSquares - sum * mean) / n) * kMsPerSecond;
    return result;
}

RmssdAndPnn50 computeRmssdAndPnn50(const TTrend& nnDiffTrend, const TimeSpans& spans) {
    RmssdAndPnn50 result;
    const NnPeriod period = selectPeriod(nnDiffTrend, spans);
    if (!period.hasValues()) return result;
    double sumSquares = 0.0;
    int large = 0;
    period.forEachIndex([&](int i) {
        const double d = nnDiffTrend.yValues[static_cast<std::size_t>(i)];
        sumSquares += d * d;
        if (d > kPnn50LimitS || d < -kPnn50LimitS) ++large;
    });
    const double n = period.count;
    result.rmssdMs = std::sqrt(sumSquares / n) * kMsPerSecond;
    result.pnn50Percent = large * 100.0 / n;
    return result;
}

double sdannIndex(const TGroupTrend& fiveMinuteMeans) {
    const PositiveBins bins = positiveBins(fiveMinuteMeans);
    if (bins.count == 0) return 0.0;
    const double mean = bins.sum / bins.count;
    // The bins already hold milliseconds, so no factor is applied here.
    return rootOfPositive((bins.squares - bins.sum * mean) / bins.count);
}

double sdnnIndex(const TGroupTrend& fiveMinuteDeviations) {
    const PositiveBins bins = positiveBins(fiveMinuteDeviations);
    return bins.count > 0 ? bins.sum / bins.count : 0.0;
}

} // namespace zazudi::analysis
