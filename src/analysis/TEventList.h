#pragma once

#include <vector>

#include "analysis/TEvento.h"

namespace zazudi::analysis {

// The events of one kind found by a run, in the order in which they closed. The analysis appends
// copies; between runs the arrhythmia view may take single events out.
class TEventList : public TResult {
public:
    explicit TEventList(std::int32_t tag = 0, std::string caption = {});

    // Erases the first held event equal to the given one; the later events move up one place.
    // False when none is equal.
    bool eraseEvent(const TEvento& event);

    std::vector<TEvento> events;
};

} // namespace zazudi::analysis
