#pragma once

#include <set>

#include "app/ActionStates.h"
#include "app/MainCommands.h"

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::app {

class IMainWindowSurface;
class IStudyWindowView;

// The rules behind the main window's commands, without a widget: which command is enabled and
// checked, what the view, report and toolbar commands do to the current study window, and when a
// shown results view has the results recomputed on its own.
//
// The automatic results update runs at a refresh while a results view is shown, the setting is on
// and the results are out of date: once per edit, since a successful update makes them valid. One
// that fails is not tried again for that study until its next edit, so that a refresh does not
// bring the same error back over and over; the explicit commands (update results, report, save,
// print) still try. It never starts while a modal dialog or a long run pumps events, nor inside
// another update.
class MainWindowCommands {
public:
    explicit MainWindowCommands(IMainWindowSurface& surface) : surface_(surface) {}

    bool autoUpdateResults() const noexcept { return autoUpdateResults_; }
    void setAutoUpdateResults(bool on) noexcept { autoUpdateResults_ = on; }

    ShellState state() const;
    ActionState actionState(Command command) const;

    // The refresh after every change of state: starts the automatic results update when it is due.
    // Its failure is shown and logged here; the results stay out of date.
    void refresh();
    bool automaticUpdateDue() const;

    // The user chose the command. Its state is checked first: a disabled command does nothing and
    // gives false. A failure of the command reaches the caller.
    bool execute(Command command);

    // The study's beats, classes or events were edited: the automatic update may try again.
    void studyEdited(const study::TZazudiStudy& study);
    // The study window of the study is gone; the study may be deleted already (only its address
    // is used).
    void studyClosed(const study::TZazudiStudy* study);

private:
    void run(Command command);
    void toggleView(Command command, IStudyWindowView& window);
    void stepView(Command command, IStudyWindowView& window);
    void showReport(IStudyWindowView& window);
    void runReportCommand(IStudyWindowView& window, const char* key);
    void updateResults(study::TZazudiStudy& study);

    IMainWindowSurface& surface_;
    bool autoUpdateResults_ = true;
    bool updating_ = false;
    std::set<const study::TZazudiStudy*> failedSinceEdit_;
};

} // namespace zazudi::app
