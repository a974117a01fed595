#include "analysis/NnPeriod.h"

#include <algorithm>

namespace zazudi::analysis {

int firstIndexAfter(const TTrend& series, double t) {
    const auto& x = series.xValues;
    return static_cast<int>(std::upper_bound(x.begin(), x.end(), t) - x.begin());
}

int lastIndexBefore(const TTrend& series, double t) {
    const auto& x = series.xValues;
    return static_cast<int>(std::lower_bound(x.begin(), x.end(), t) - x.begin()) - 1;
}

NnPeriod selectPeriod(const TTrend& series, double start, double end) {
    NnPeriod period;
    period.seriesCount = series.count();
    if (start == end) return period;
    period.first = firstIndexAfter(series, start);
    const int last = lastIndexBefore(series, end);
    // "None after the start" and "none before the end" are empty sides: counting them as the last
    // or the first point would put an interval into a wrapped period that the recording never
    // reached. A wrapped period is the tail from the start plus the head up to the end.
    period.count = start < end ? std::max(last - period.first + 1, 0)
                               : (period.seriesCount - period.first) + (last + 1);
    return period;
}

} // namespace zazudi::analysis
