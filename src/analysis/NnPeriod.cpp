/*
 * Turns clock periods into time spans, and spans into runs of point indices. Both searches are
 * binary, so the series must be sorted by x; they leave out points lying exactly on a bound.
 */
#include "analysis/NnPeriod.h"

#include <algorithm>

namespace zazudi::analysis {
namespace {

constexpr double kSecondsPerDay = 86400.0;

} // namespace

TimeSpans spanBetween(double start, double end) {
    if (!(end > start)) return {};
    return {{start, end}};
}

TimeSpans dailySpans(double start, double end, double recordingEnd) {
    if (start == end) return {};
    const double length = end > start ? end - start : end - start + kSecondsPerDay;
    TimeSpans spans;
    // The day before the recording may still be running when it starts.
    for (double from = start - kSecondsPerDay; from < recordingEnd; from += kSecondsPerDay) {
        // For a recording starting at 02:00, a night from 22:00 to 06:00 has start 72000 and end
        // 14400, so length 28800; its first pass runs from -14400 to 14400 and is clipped to 0 to
        // 14400.
        const TimeSpan span {std::max(from, 0.0), std::min(from + length, recordingEnd)};
        if (span.to > span.from) spans.push_back(span);
    }
    return spans;
}

int firstIndexAfter(const TTrend& series, double t) {
    const auto& x = series.xValues;
    return static_cast<int>(std::upper_bound(x.begin(), x.end(), t) - x.begin());
}

int lastIndexBefore(const TTrend& series, double t) {
    const auto& x = series.xValues;
    return static_cast<int>(std::lower_bound(x.begin(), x.end(), t) - x.begin()) - 1;
}

NnPeriod selectPeriod(const TTrend& series, const TimeSpans& spans) {
    NnPeriod period;
    for (const TimeSpan& span : spans) {
        const int first = firstIndexAfter(series, span.from);
        const int count = lastIndexBefore(series, span.to) - first + 1;
        // A span without points adds no run.
        if (count <= 0) continue;
        period.runs.push_back({first, count});
        period.count += count;
    }
    return period;
}

} // namespace zazudi::analysis
