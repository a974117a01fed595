/*
 * Compares events member by member and sets their three numbers together.
 */
#include "analysis/TEvento.h"

namespace zazudi::analysis {

TEvento::TEvento(std::int32_t tag, std::string caption) : TResult(resultKinds::event, tag, std::move(caption)) {}

bool TEvento::operator==(const TEvento& other) const {
    // The doubles get no tolerance: a time that was recomputed and rounded differently does not
    // match, and a NaN equals nothing.
    return tag == other.tag && kind == other.kind && caption == other.caption && time == other.time &&
           duration == other.duration && value == other.value;
}

void TEvento::set(double startTime, double length, double magnitude) {
    time = startTime;
    duration = length;
    value = magnitude;
}

} // namespace zazudi::analysis
