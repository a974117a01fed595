#pragma once

#include "analysis/TTrend.h"

namespace zazudi::analysis {

// The points of a time series that fall into a period of the recording, as the heart-rate-
// variability measures select them: both bounds exclusive, and a period whose start lies after its
// end (an awake period from 22:00 to 04:00) running from its start to the end of the recording and
// on from the recording's beginning. The series is read as sorted by x, as beats arrive in time
// order.
struct NnPeriod {
    int first = 0;        // index of the first point of the period (may equal seriesCount: then 0)
    int count = 0;        // number of points
    int seriesCount = 0;  // points of the whole series

    // Index in the series of the period's point i (0 <= i < count), going on at 0 after the end.
    int index(int i) const {
        const int k = first + i;
        return k >= seriesCount ? k - seriesCount : k;
    }
    // A period of fewer than two points yields no value.
    bool hasValues() const { return count > 1; }
};

// The first point later than t, or the point count when none is.
int firstIndexAfter(const TTrend& series, double t);
// The last point earlier than t, or -1 when none is.
int lastIndexBefore(const TTrend& series, double t);

// A start equal to the end selects nothing.
NnPeriod selectPeriod(const TTrend& series, double start, double end);

} // namespace zazudi::analysis
