#pragma once

#include "app/StudyViews.h"

namespace zazudi::app {

// What "Vista siguiente" or "Vista anterior" does to the study window: show or hide one view.
struct ViewStep {
    enum class Action { Show, Hide };
    Action action;
    View view;
    friend bool operator==(const ViewStep&, const ViewStep&) = default;
};

// Both look for the first view of the cycle that is shown. The next step shows the view after it;
// from the last, it hides the view area. With none shown (no view area, or the report in it), it
// shows the cycle's first view. The previous step mirrors this.
ViewStep nextViewStep(const ViewSet& visible);
ViewStep previousViewStep(const ViewSet& visible);

} // namespace zazudi::app
