/*
 * Takes single events out of a run's list by exact comparison.
 */
#include "analysis/TEventList.h"

#include <algorithm>

namespace zazudi::analysis {

TEventList::TEventList(std::int32_t tag, std::string caption)
    : TResult(resultKinds::eventList, tag, std::move(caption)) {}

bool TEventList::eraseEvent(const TEvento& event) {
    const auto found = std::find(events.begin(), events.end(), event);
    if (found == events.end()) return false;
    // Invalidates iterators and references to this event and the later ones.
    events.erase(found);
    return true;
}

} // namespace zazudi::analysis
