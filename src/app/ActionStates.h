#pragma once

#include "app/MainCommands.h"
#include "app/StudyViews.h"

namespace zazudi::app {

// What the enabled and checked flags of the main window's commands depend on.
struct ShellState {
    bool studyWindow = false;   // a study window is current
    bool resultsValid = true;   // its study's results match its beats (no study window: ignored)
    ViewSet visibleViews;       // what the current study window shows (no study window: ignored)
    bool toolbarVisible = true;
    bool autoUpdateResults = true;
    // A modal dialog or a long run is pumping events: no second command may start under it.
    bool busy = false;
};

struct ActionState {
    bool enabled = false;
    bool checked = false;
    friend bool operator==(const ActionState&, const ActionState&) = default;
};

// A view command is checked while its view is shown; the toolbar and the automatic-update
// commands while their setting is on; every other command is never checked.
ActionState actionState(Command command, const ShellState& state);

} // namespace zazudi::app
