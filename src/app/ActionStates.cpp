/*
 * Derives a command's enabled and checked state purely from the command's table entry and a
 * ShellState snapshot, keeping no state of its own.
 */
#include "app/ActionStates.h"

namespace zazudi::app {

namespace {

bool enabledBy(Enabling enabling, const ShellState& state) {
    switch (enabling) {
    case Enabling::Always:
        return true;
    case Enabling::StudyWindow:
        return state.studyWindow;
    case Enabling::StaleResults:
        return state.studyWindow && !state.resultsValid;
    case Enabling::Never:
        return false;
    }
    // Reached only by a value outside the cases above, which leaves the command disabled.
    return false;
}

bool checkedBy(const CommandInfo& info, const ShellState& state) {
    // The two settings are answered before the study window test, so their check marks show
    // without a study.
    if (info.command == Command::ActionShowToolbar) {
        return state.toolbarVisible;
    }
    if (info.command == Command::ConfigAutoUpdateResults) {
        return state.autoUpdateResults;
    }
    if (info.viewKey.empty() || !state.studyWindow) {
        return false;
    }
    const auto view = viewOf(info.viewKey);
    return view && state.visibleViews.test(static_cast<std::size_t>(*view));
}

} // namespace

ActionState actionState(Command command, const ShellState& state) {
    const CommandInfo& info = commandInfo(command);
    // Busy disables even commands marked Always, but leaves the check mark as it is.
    return {.enabled = !state.busy && enabledBy(info.enabling, state),
            .checked = checkedBy(info, state)};
}

} // namespace zazudi::app
