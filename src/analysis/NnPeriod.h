#pragma once

#include <vector>

#include "analysis/TTrend.h"

namespace zazudi::analysis {

// A stretch of the recording in seconds from its start; both bounds are exclusive, as the
// heart-rate-variability measures have always selected their points.
struct TimeSpan {
    double from = 0.0;
    double to = 0.0;
};

// The parts of the recording a measure reads, in time order.
using TimeSpans = std::vector<TimeSpan>;

// A plain period: nothing when the end is not after the start.
TimeSpans spanBetween(double start, double end);

// A clock period (awake, asleep) given as the seconds after the recording start at which its clock
// times first come: an end before its start runs over midnight, an end equal to its start selects
// nothing. The period is taken once on every day it falls in, clipped to the recording: a 48-hour
// recording has two nights, and the night before a recording that starts at 02:00 still counts
// its last four hours.
TimeSpans dailySpans(double start, double end, double recordingEnd);

// The points of a series that fall into a set of spans: one run of consecutive points per span.
// The series is read as sorted by x, as beats arrive in time order.
struct NnPeriod {
    struct Run {
        int first = 0;
        int count = 0;
    };
    std::vector<Run> runs;
    int count = 0;  // points of all runs

    // A period of fewer than two points yields no value.
    bool hasValues() const { return count > 1; }

    template <typename F>
    void forEachIndex(F&& f) const {
        for (const Run& run : runs)
            for (int i = run.first; i < run.first + run.count; ++i) f(i);
    }
};

// The first point later than t, or the point count when none is.
int firstIndexAfter(const TTrend& series, double t);
// The last point earlier than t, or -1 when none is.
int lastIndexBefore(const TTrend& series, double t);

NnPeriod selectPeriod(const TTrend& series, const TimeSpans& spans);

} // namespace zazudi::analysis
