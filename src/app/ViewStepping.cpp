/*
 * Turns the set of visible views into one show or hide action, by position in the order that
 * viewCycle gives. Both steps share the search for the first shown view and differ in direction
 * and in the end at which they hide.
 */
#include "app/ViewStepping.h"

#include <optional>

namespace zazudi::app {

namespace {

std::optional<std::size_t> firstShownInCycle(const ViewSet& visible) {
    const auto cycle = viewCycle();
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        if (visible.test(static_cast<std::size_t>(cycle[i]))) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

ViewStep nextViewStep(const ViewSet& visible) {
    const auto cycle = viewCycle();
    const auto shown = firstShownInCycle(visible);
    if (!shown) {
        return {ViewStep::Action::Show, cycle.front()};
    }
    // In a cycle of three views, index 2 gives 2 + 1 == 3 and hides.
    if (*shown + 1 == cycle.size()) {
        return {ViewStep::Action::Hide, cycle.back()};
    }
    return {ViewStep::Action::Show, cycle[*shown + 1]};
}

ViewStep previousViewStep(const ViewSet& visible) {
    const auto cycle = viewCycle();
    const auto shown = firstShownInCycle(visible);
    if (!shown) {
        return {ViewStep::Action::Show, cycle.back()};
    }
    // Index 0 must be handled first: the index is unsigned, and subtracting 1 below would wrap.
    if (*shown == 0) {
        return {ViewStep::Action::Hide, cycle.front()};
    }
    return {ViewStep::Action::Show, cycle[*shown - 1]};
}

} // namespace zazudi::app
