#pragma once

#include <cstdint>

#include "beats/TQRSDetector.h"

namespace zazudi::beats {

// The running average RR interval of a beat sequence: the mean of the last 8 intervals it admitted.
// For the first 8 values, and again after more than 3 values in a row were turned away (the average
// is then restarted), every interval below 2 s enters; otherwise only intervals within 0.7 to 1.4
// times the average do, so a lone early beat or a pause does not move it.
class RunningRR {
public:
    // Feeds the value of position `count` (0 the first) and returns the average for it: the mean of
    // the intervals admitted before it, 0 when there are none.
    double update(std::int32_t count, double rrS);

private:
    TQRSDetector::TAverager averager_{8};
    std::int32_t lastUpdate_ = 0;
};

} // namespace zazudi::beats
