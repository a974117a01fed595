/*
 * Smooths RR intervals, using the gap between positions to tell when the average is out of date.
 */
#include "beats/RunningRR.h"

namespace zazudi::beats {

namespace {
constexpr std::int32_t warmUpValues = 8;
constexpr std::int32_t maxRefusedInARow = 3;
constexpr double maxIntervalS = 2.0;
constexpr double lowestAdmittedShare = 0.7;
constexpr double highestAdmittedShare = 1.4;
} // namespace

double RunningRR::update(std::int32_t count, double rrS) {
    const bool regular = rrS > 0.0 && rrS < maxIntervalS;
    // With the last admission at position 20, position 24 is stale (4 > 3).
    const bool stale = count - lastUpdate_ > maxRefusedInARow;
    if (count < warmUpValues || stale) {
        if (stale) averager_.reset();
        // lastUpdate_ stays put, so a stale sequence remains stale until a regular interval
        // arrives.
        if (!regular) return 0.0;
        lastUpdate_ = count;
        return averager_.add(rrS);
    }
    // At an average of 0.8 s, 0.6 s enters and 1.2 s is refused.
    const double average = averager_.getAverage();
    if (average == 0.0 ||
        (regular && rrS > lowestAdmittedShare * average && rrS < highestAdmittedShare * average)) {
        lastUpdate_ = count;
        return averager_.add(rrS);
    }
    return average;
}

} // namespace zazudi::beats
