/*
 * Copies the intervals out of a temporary DayRrIntervals in beat order; three valid beats give two
 * points.
 */
#include "DayLorenzPoints.h"

#include "DayRrIntervals.h"

namespace zazudi::tools {

DayLorenzPoints::DayLorenzPoints(study::TZazudiStudy& study) {
    const DayRrIntervals intervals(study);
    rr_.reserve(static_cast<std::size_t>(intervals.count()));
    for (int i = 0; i < intervals.count(); ++i) rr_.push_back(intervals.value(i));
}

} // namespace zazudi::tools
